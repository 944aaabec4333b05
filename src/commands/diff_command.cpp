// diff [OTHER | --backup N]: roster.dat against another roster, field by field.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "base/file_probes.h"
#include "base/standard_streams.h"
#include "commands/command_messages.h"
#include "commands/command_words.h"
#include "commands/every_command.h"
#include "commands/pilot_json.h"
#include "commands/roster_diff.h"
#include "roster/roster_backup.h"
#include "roster/roster_file.h"
#include "roster/roster_layout.h"
#include "roster/roster_slots.h"

namespace varnok {
namespace {

// The words of diff.
struct DiffArguments {
    std::string other;   // the roster or JSON compared with; empty for a backup
    int generation = 0;  // the backup compared with: 0, the newest, to 9
};

// diff's statuses are those of diff(1): 0 the same, 1 different, 2 trouble.
constexpr int DIFF_DIFFERENT_STATUS = 1;
constexpr int DIFF_TROUBLE_STATUS = 2;

// Each line shows other's value, then the roster's: what changed since other was taken.
int printDifferences(const RosterBytes& other, const RosterBytes& roster, const Charset& charset) {
    const std::vector<std::string> lines = rosterDifferences(other, roster);
    writeLines(lines, charset);
    return lines.empty() ? EXIT_SUCCESS : DIFF_DIFFERENT_STATUS;
}

// Whether text is to be read as JSON, as dump writes it: its first character, blanks aside, is {.
bool beginsAsJson(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{';
}

// JSON stands for the roster with the fields it holds as apply would write them, so that only
// those can differ.
int diffWithJson(const std::filesystem::path& roster, const std::string& json, const Charset& charset) {
    const std::vector<SlotEdit> edits = readingJson([&] { return editsFromJson(json); });
    const RosterBytes stored = readRosterBytes(roster);
    return printDifferences(readingJson([&] { return editedRoster(stored, edits); }), stored, charset);
}

// A roster of the size of the one at roster: a regular file is read as a roster, under its lock;
// what a pipe gave is taken as it is.
RosterBytes otherRoster(const std::filesystem::path& roster, const std::string& name, bool regular,
                        const std::string& text) {
    const long rosterSize = regularFileSize(roster);
    const long size = regular ? regularFileSize(name) : static_cast<long>(text.size());
    if (size != rosterSize)
        throw CommandRefusal(name + ": is neither JSON in the form of dump, which begins with {, nor a " +
                             "roster, which has the size of " + roster.string() + " (" + std::to_string(rosterSize) +
                             " bytes, not " + std::to_string(size) + ")");
    if (regular)
        return readRosterBytes(name);
    const auto slotBytes = static_cast<std::ptrdiff_t>(std::min(text.size(), std::size_t{SLOT_COUNT} * SLOT_SIZE));
    return {.path = name, .bytes = std::vector<std::uint8_t>(text.begin(), text.begin() + slotBytes)};
}

int diffRosters(const GameFolder& folder, const DiffArguments& arguments, const Charset& charset) {
    const std::filesystem::path roster = rosterPath(folder);
    if (arguments.other.empty())
        return printDifferences(readRosterBytes(rosterBackupPath(folder, arguments.generation)),
                                readRosterBytes(roster), charset);
    // A pipe is read once: what it gave is both the JSON and the roster.
    PiecewiseInput input = namedInputInPieces(arguments.other, JSON_READ_MOST);
    const std::string name = input.name;
    const bool regular = input.regular;
    const std::string text = wholeInput(std::move(input));
    if (beginsAsJson(text))
        return diffWithJson(roster, text, charset);
    return printDifferences(otherRoster(roster, name, regular, text), readRosterBytes(roster), charset);
}

CommandRun declareDiff(CLI::App& app, RosterCommand&) {
    auto arguments = std::make_shared<DiffArguments>();
    const CLI::Option* other =
        app.add_option("OTHER", arguments->other, "a roster, or JSON in the form of dump; - for standard input");
    const CLI::Option* backup =
        app.add_option_function<std::string>(
               "--backup", [arguments](const std::string& word) { arguments->generation = generationOfWord(word); },
               "compare with backup N (0, the newest, to 9)")
            ->type_name("N");
    app.final_callback([other, backup] {
        if (other->count() > 0 && backup->count() > 0)
            throw CommandUsage("OTHER and --backup both given: compare with one of them");
    });
    return [arguments](const GameFolder& folder, const RosterCommand&, const Charset& charset) {
        return diffRosters(folder, *arguments, charset);
    };
}

}  // namespace

extern const CommandRow DIFF_COMMAND = {
    .name = "diff",
    .synopsis = "[OTHER | --backup N]",
    .description = "roster.dat against OTHER, field by field",
    .details = "OTHER is roster.dat.bak unless it is given. An OTHER that begins with {\n"
               "(blanks aside) is JSON in the form of dump, of which only the slots and keys it\n"
               "holds are compared; any other must be a roster of roster.dat's size.\n"
               "Each line shows OTHER's value, then roster.dat's: so after\n"
               "  varnok-roster dump > pilots.json\n"
               "and a game, 'varnok-roster diff pilots.json' shows what the game changed.\n"
               "Exit status: 0 the same, 1 different, 2 trouble.\n",
    .declare = declareDiff,
    .arguments = WordKind::path,
    .optionValues = WordKind::backup,
    .troubleStatus = DIFF_TROUBLE_STATUS,
};

}  // namespace varnok
