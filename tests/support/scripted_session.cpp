/*
 * Plays the player of a run from a queue of answers and turns the screens that result into text a
 * test can compare. Each read copies the screen it was given and then takes the next line from the
 * front of the queue, so answers have to be queued before the run starts. An empty queue ends the
 * run with READ_PAST_END, which ScriptedSession::run hands back as its result. The free functions
 * below read a kept screen by row, text or colour, and read and write whole files.
 */
#include "support/scripted_session.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "base/cp437.h"
#include "base/failure.h"

using namespace varnok;

std::optional<std::string> ScriptedTerminal::readLeavableLine(const Screen& screen, const HelpPage& help) {
    // Goes through readLine, so the snapshot and the help lines work the same here. Only a line
    // that equals ESCAPE_LINE as a whole becomes nullopt; a plain readLine returns it as text.
    std::string line = readLine(screen, help);
    if (line == ESCAPE_LINE)
        return std::nullopt;
    return line;
}

std::string ScriptedTerminal::readLine(const Screen& screen, const HelpPage& help) {
    // Taken once per call, outside the loop, so asking for help adds no snapshot: the queue
    // HELP_LINE, "q" gives one snapshot, one help screen and the answer "q". Snapshot numbers
    // therefore count questions, not queued lines.
    snapshots.push_back(screen);
    for (;;) {
        if (lines.empty())
            failIo(READ_PAST_END, "keyboard input ended");
        std::string line = lines.front();
        lines.pop_front();
        if (line != HELP_LINE)
            return line;
        helpScreens.push_back(drawHelpPage(help));
    }
}

void ScriptedTerminal::showFinal(const Screen& screen) {
    finalScreen = screen;
    finished = true;
}

std::string ScriptedTerminal::inTerminalCharset(std::string_view cp437) const { return cp437ToUtf8(cp437); }

TempFolder::TempFolder() {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string, which then
    // holds the folder's real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "varnok-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    dir = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // A folder without owner permissions could not be listed or emptied, so they are added back
    // before the removal. The error_code overloads keep both calls from throwing file system
    // errors out of the destructor.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir, ignored);
}

void ScriptedSession::type(std::initializer_list<std::string> answers) {
    terminal.lines.insert(terminal.lines.end(), answers.begin(), answers.end());
}

int ScriptedSession::run() {
    try {
        return runProgram(program);
    } catch (const IoFailure& failure) {
        // Only an IoFailure becomes a number; other exceptions reach the test.
        return failure.code;
    }
}

std::vector<std::string> screenRows(const Screen& screen) {
    std::vector<std::string> rows;
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        rows.push_back(rowText(screen, row));
    // Trims from the end only: blank rows between texts stay, and a blank screen gives an empty
    // list.
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    return rows;
}

std::string textAt(const Screen& screen, int column, int row, int length) {
    return rowBytes(screen, row).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length));
}

std::string coloursAt(const Screen& screen, int column, int row, int length) {
    std::string colours;
    for (int c = column; c < column + length; ++c) {
        std::uint8_t colour = cellAt(screen, c, row).colour;
        colours += colour == LABEL_COLOUR ? 'L' : colour == VALUE_COLOUR ? 'V' : colour == FAREWELL_COLOUR ? 'F' : '?';
    }
    return colours;
}

std::string colourMap(const Screen& screen, int row) {
    std::string map;
    for (int c = 1; c <= SCREEN_COLUMNS; ++c) {
        const Cell& cell = cellAt(screen, c, row);
        // Byte 0 counts as blank like a space, whatever its colour.
        map += (cell.byte == ' ' || cell.byte == 0) ? ' ' : coloursAt(screen, c, row, 1)[0];
    }
    // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole map is
    // erased.
    map.erase(map.find_last_not_of(' ') + 1);
    return map;
}

std::string readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::set<std::string> namesIn(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(dir))
        names.insert(item.path().filename().string());
    return names;
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // Moving on by one character, not by the length of part, counts overlaps: "aa" occurs twice in
    // "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}
