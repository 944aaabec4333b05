#pragma once
// Drives the editor against typed lines and an in-memory screen, in a folder of its own.
#include <deque>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "screens/program.h"
#include "tui/screen.h"
#include "tui/terminal.h"

using namespace varnok;

// A queued line that stands for the player pressing Esc: it leaves a question Esc leaves, and is
// typed as a line elsewhere.
constexpr std::string_view ESCAPE_LINE = "\x1b";
// A queued line that stands for the player pressing F1: the help is kept as drawn, and the
// question is read again.
constexpr std::string_view HELP_LINE = "\x1bOP";

// A terminal whose player types the queued lines; every screen seen at a read is kept.
struct ScriptedTerminal : Terminal {
    std::deque<std::string> lines;
    std::vector<Screen> snapshots;    // the screen as it stood at each read, before the answer
    std::vector<Screen> helpScreens;  // the help drawn at each HELP_LINE
    Screen finalScreen{};
    bool finished = false;
    std::string readLine(const Screen& screen, const HelpPage& help) override;
    std::optional<std::string> readLeavableLine(const Screen& screen, const HelpPage& help) override;
    void showFinal(const Screen& screen) override;
    // The scripts type UTF-8.
    std::string inTerminalCharset(std::string_view cp437) const override;
};

// A fresh temporary folder, removed with everything in it at the end of the test.
struct TempFolder {
    std::filesystem::path dir;
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path operator/(const std::string& name) const { return dir / name; }
};

// A whole run of the program: the terminal, the console and the run's session over one folder.
struct ScriptedSession {
    TempFolder folder;
    ScriptedTerminal terminal;
    Console console{Screen{}, terminal};
    Session program{console, gameFolderAt(folder.dir)};

    void type(std::initializer_list<std::string> answers);
    // Runs the program; returns its exit status, or the failure code it stopped with.
    int run();
    const Screen& screen() const { return console.screen; }
    // The screen at the n-th read (0-based).
    const Screen& snapshot(std::size_t n) const { return terminal.snapshots.at(n); }
    // The screen the player sees once the first `typed` queued lines have been answered; 0 is the
    // first screen, before any answer.
    const Screen& afterTyping(std::size_t typed) const { return snapshot(typed); }
};

// The 25 rows of a screen, trailing blanks dropped; ends with the last non-empty row.
std::vector<std::string> screenRows(const Screen& screen);
// The text of a row from column, over length cells.
std::string textAt(const Screen& screen, int column, int row, int length);
// The colours of a run of cells, one per cell (for example "99994").
std::string coloursAt(const Screen& screen, int column, int row, int length);
// The colour of every non-blank cell of a row, as one letter a cell: 'L' label, 'V' value, 'F'
// farewell, '?' other; blanks as ' '.
std::string colourMap(const Screen& screen, int row);

std::string readFileBytes(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, const std::string& bytes);
// The names in a folder, links included, in order.
std::set<std::string> namesIn(const std::filesystem::path& dir);
// How often part occurs in text, overlapping occurrences included.
std::size_t countOf(const std::string& text, const std::string& part);
