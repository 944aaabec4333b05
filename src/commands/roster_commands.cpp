#include "commands/roster_commands.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <set>

#include "base/charset.h"
#include "base/checked_file.h"
#include "base/cp437.h"
#include "base/end_signals.h"
#include "base/failure.h"
#include "base/file_probes.h"
#include "base/standard_streams.h"
#include "commands/command_refusal.h"
#include "commands/field_changes.h"
#include "commands/pilot_json.h"
#include "commands/roster_diff.h"
#include "report/pilot_report.h"
#include "roster/roster_file.h"
#include "roster/roster_layout.h"
#include "roster/roster_slots.h"

namespace varnok {
namespace {

// Texts reach the terminal through the same encoder as the screens, a line at a time, so that a
// line end stored in a name shows as its glyph instead of ending the line.
void writeLines(const std::vector<std::string>& cp437Lines, const Charset& charset) {
    std::string text;
    for (const std::string& line : cp437Lines)
        text += cp437ToCharset(charset, line) + "\n";
    writeStandardOutput(text);
}

// A stored name without the 0 byte that ends it.
std::string shownName(std::string stored) {
    if (!stored.empty() && stored.back() == '\0')
        stored.pop_back();
    return stored;
}

int listSlots(const GameFolder& folder, const RosterCommand&, const Charset& charset) {
    const StoredNames names = storedNamesOf(readRosterBytes(rosterPath(folder)));
    std::vector<std::string> lines;
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        lines.push_back(std::to_string(slot + 1) + "  " + shownName(names[static_cast<std::size_t>(slot)]));
    writeLines(lines, charset);
    return EXIT_SUCCESS;
}

// The report's lines, without the carriage returns that end them in the file.
std::vector<std::string> reportLines(const std::string& report) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = report.find(LINE_END, start)) != std::string::npos;
         start = end + LINE_END.size())
        lines.push_back(report.substr(start, end - start));
    return lines;
}

int showSlot(const GameFolder& folder, const RosterCommand& command, const Charset& charset) {
    const SlotRecords records = slotRecordsOf(readRosterBytes(rosterPath(folder)), command.slots.front());
    writeLines(reportLines(reportText(records.pilot, records.wingmen)), charset);
    return EXIT_SUCCESS;
}

int dumpSlots(const GameFolder& folder, const RosterCommand& command, const Charset&) {
    std::vector<int> slots = command.slots;
    // apply refuses a slot given twice: so does dump, whose output apply takes.
    for (auto slot = slots.begin(); slot != slots.end(); ++slot)
        if (std::find(slots.begin(), slot, *slot) != slot)
            throw CommandRefusal(slotShown(*slot) + " is given twice");
    if (slots.empty())
        for (int slot = 0; slot < SLOT_COUNT; ++slot)
            slots.push_back(slot);
    writeStandardOutput(pilotsJson(readRosterBytes(rosterPath(folder)), slots));
    return EXIT_SUCCESS;
}

// Says, after a write that went through, what the player should know of the backups.
void tellNotice(const RosterCommand& command, const std::string& notice, const Charset& charset) {
    if (!notice.empty())
        std::cerr << commandMessageLine(command, withoutControlBytes(notice, charset)) << std::flush;
}

int applyJson(const GameFolder& folder, const RosterCommand& command, const Charset& charset) {
    // One byte more than apply takes, so that a longer input is seen to be one, and read no further.
    constexpr std::size_t READ_MOST = JSON_BYTES_MOST + 1;
    const std::string json = command.file.empty() || command.file == "-" ? readStandardInputUpTo(READ_MOST)
                                                                         : readRegularFileUpTo(command.file, READ_MOST);
    tellNotice(command, writeEdits(folder, editsFromJson(json), command.noBackup), charset);
    return EXIT_SUCCESS;
}

// A value the stored one of one slot takes and another's does not: with several slots, a refusal
// names the slot.
int setFields(const GameFolder& folder, const RosterCommand& command, const Charset& charset) {
    std::vector<SlotEdit> edits;
    for (int slot : command.slots) {
        SlotEdit edit{.slot = slot, .changes = {}};
        for (const std::string& assignment : command.assignments) {
            edit.changes.push_back(assignmentChange(assignment, charset));
            if (command.slots.size() > 1)
                edit.changes.back().shown = slotShown(slot) + " " + assignment;
        }
        edits.push_back(std::move(edit));
    }
    refuseRepeats(edits);
    tellNotice(command, writeEdits(folder, edits, command.noBackup), charset);
    return EXIT_SUCCESS;
}

// diff's statuses are those of diff(1): 0 the same, 1 different, 2 trouble.
constexpr int DIFF_DIFFERENT_STATUS = 1;
constexpr int DIFF_TROUBLE_STATUS = 2;

int diffRosters(const GameFolder& folder, const RosterCommand& command, const Charset& charset) {
    const std::filesystem::path other =
        command.file.empty() ? rosterBackupPath(folder, command.generation) : std::filesystem::path(command.file);
    const std::vector<std::string> lines =
        rosterDifferences(readRosterBytes(other), readRosterBytes(rosterPath(folder)));
    writeLines(lines, charset);
    return lines.empty() ? EXIT_SUCCESS : DIFF_DIFFERENT_STATUS;
}

// Undoing is this command's job: it alone writes bytes that are not the editor's own fields.
int restoreBackup(const GameFolder& folder, const RosterCommand& command, const Charset& charset) {
    const std::filesystem::path roster = rosterPath(folder);
    const std::filesystem::path backup = rosterBackupPath(roster, command.generation);
    const WriteResult result = restoreRosterBackup(folder, roster, command.generation);
    const std::string generation = std::to_string(command.generation);
    switch (result.outcome) {
    case WriteOutcome::written:
        tellNotice(command, result.backupNotice, charset);
        tellNotice(command,
                   "backup " + generation + " is back in " + roster.string() + " (it is now backup " +
                       std::to_string(command.generation + 1) + "); 'varnok-roster restore' undoes this",
                   charset);
        return EXIT_SUCCESS;
    case WriteOutcome::unchanged:
    case WriteOutcome::changedOnDisk:
        tellNotice(command, roster.string() + " holds backup " + generation + " already; nothing was written", charset);
        return EXIT_SUCCESS;
    case WriteOutcome::noBackup:
        throw CommandRefusal(result.standing.empty()
                                 ? backup.string() + ": there is no such backup; nothing was written"
                                 : backup.string() + " is " + result.standing + ", not a backup; nothing was written",
                             FILES_REFUSED_STATUS);
    case WriteOutcome::otherSize:
        throw CommandRefusal(backup.string() + " is not the size of " + roster.string() + "; nothing was written",
                             FILES_REFUSED_STATUS);
    case WriteOutcome::backupFailed: refuseWithoutBackup(result.backupFault, {});
    case WriteOutcome::locked: refuseLockedRoster(folder);
    }
    return EXIT_SUCCESS;
}

constexpr int FIRST_SLOT_NUMBER = 1;
constexpr int LAST_SLOT_NUMBER = FIRST_SLOT_NUMBER + SLOT_COUNT - 1;

// A word that must be a number from first to last: what names the number ("slot") in the usage
// error of a word that is none.
int numberOfWord(const std::string& word, const std::string& what, int first, int last) {
    if (word.empty() || word.size() > 9 ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw CommandUsage("'" + word + "' is not a " + what + " number");
    const int number = std::stoi(word);
    if (number < first || number > last)
        throw CommandUsage("there is no " + what + " " + word + " (" + what + "s are " + std::to_string(first) +
                           " to " + std::to_string(last) + ")");
    return number;
}

int slotOfWord(const std::string& word) {
    return numberOfWord(word, "slot", FIRST_SLOT_NUMBER, LAST_SLOT_NUMBER) - FIRST_SLOT_NUMBER;
}

int generationOfWord(const std::string& word) { return numberOfWord(word, "backup", 0, BACKUP_GENERATIONS - 1); }

void addNoBackup(CLI::App& app, RosterCommand& command) {
    app.add_flag("--no-backup", command.noBackup, "write even when roster.dat.bak cannot be made");
}

void declareNothing(CLI::App&, RosterCommand&) {}

void declareShow(CLI::App& app, RosterCommand& command) {
    app.add_option_function<std::string>(
        "SLOT", [&command](const std::string& word) { command.slots = {slotOfWord(word)}; }, "the slot number, 1 to 6");
    app.final_callback([&command] {
        if (command.slots.empty())
            throw CommandUsage("no SLOT given");
    });
}

void declareDump(CLI::App& app, RosterCommand& command) {
    app.add_option_function<std::vector<std::string>>(
        "SLOT",
        [&command](const std::vector<std::string>& words) {
            for (const std::string& word : words)
                command.slots.push_back(slotOfWord(word));
        },
        "slot numbers, 1 to 6 (all six by default)");
}

void declareApply(CLI::App& app, RosterCommand& command) {
    app.add_option("FILE", command.file, "the JSON to apply; - or nothing for standard input");
    addNoBackup(app, command);
}

// set's words: one or more slot numbers, then one or more changes.
void splitSetWords(const std::vector<std::string>& words, RosterCommand& command) {
    auto firstChange = std::find_if(words.begin(), words.end(),
                                    [](const std::string& word) { return word.find('=') != std::string::npos; });
    for (auto word = words.begin(); word != firstChange; ++word)
        command.slots.push_back(slotOfWord(*word));
    if (command.slots.empty())
        throw CommandUsage("the slot numbers come first");
    for (auto word = firstChange; word != words.end(); ++word) {
        if (word->find('=') == std::string::npos)
            throw CommandUsage("'" + *word + "' is not KEY=VALUE (the slot numbers come first)");
        command.assignments.push_back(*word);
    }
    if (command.assignments.empty())
        throw CommandUsage("no KEY=VALUE given");
}

void declareSet(CLI::App& app, RosterCommand& command) {
    addNoBackup(app, command);
    app.add_option_function<std::vector<std::string>>(
        "SLOT... KEY=VALUE...", [&command](const std::vector<std::string>& words) { splitSetWords(words, command); },
        "the slots, 1 to 6, then the changes, such as rank=CPT");
    app.final_callback([&command] {
        if (command.slots.empty())
            throw CommandUsage("no SLOT and no KEY=VALUE given");
    });
}

void declareDiff(CLI::App& app, RosterCommand& command) {
    const CLI::Option* other = app.add_option("OTHER", command.file, "the roster to compare with");
    const CLI::Option* backup =
        app.add_option_function<std::string>(
               "--backup", [&command](const std::string& word) { command.generation = generationOfWord(word); },
               "compare with backup N (0, the newest, to 9)")
            ->type_name("N");
    app.final_callback([other, backup] {
        if (other->count() > 0 && backup->count() > 0)
            throw CommandUsage("OTHER and --backup both given: compare with one of them");
    });
}

void declareRestore(CLI::App& app, RosterCommand& command) {
    app.add_option_function<std::string>(
        "N", [&command](const std::string& word) { command.generation = generationOfWord(word); },
        "the backup to put back: 0, the newest, to 9");
}

void declareHelp(CLI::App& app, RosterCommand& command) {
    app.add_option("COMMAND", command.file, "the command whose help to show");
}

constexpr CommandRow COMMAND_ROWS[] = {
    {.name = "list",
     .synopsis = "",
     .description = "the six slots, one line each",
     .details = "Each line is the slot number, two blanks and the pilot's name.\n",
     .declare = declareNothing,
     .run = listSlots},
    {.name = "show",
     .synopsis = "SLOT",
     .description = "a pilot's record, as the report writes it",
     .details = "",
     .declare = declareShow,
     .run = showSlot},
    {.name = "dump",
     .synopsis = "[SLOT]...",
     .description = "the pilots as JSON (all six by default)",
     .details = "",
     .declare = declareDump,
     .run = dumpSlots},
    {.name = "apply",
     .synopsis = "[--no-backup] [FILE|-]",
     .description = "JSON in the form of dump back into the roster",
     .details = "Nothing is written unless all of the JSON is taken.\n",
     .declare = declareApply,
     .run = applyJson},
    {.name = "set",
     .synopsis = "[--no-backup] SLOT... KEY=VALUE...",
     .description = "change fields of one or more pilots",
     .details = "Each slot named gets the same changes; nothing is written unless all are taken.\n"
                "The keys and their values are listed in man varnok-roster, KEYS.\n",
     .declare = declareSet,
     .run = setFields},
    {.name = "diff",
     .synopsis = "[OTHER | --backup N]",
     .description = "roster.dat against OTHER, field by field",
     .details = "OTHER is roster.dat.bak unless it is given.\n"
                "Exit status: 0 the same, 1 different, 2 trouble.\n",
     .declare = declareDiff,
     .run = diffRosters},
    {.name = "restore",
     .synopsis = "[N]",
     .description = "put backup N (0, the newest) back into roster.dat",
     .details = "The roster it replaces becomes backup 0, so a second restore undoes the first.\n",
     .declare = declareRestore,
     .run = restoreBackup},
    {.name = "help",
     .synopsis = "[COMMAND]",
     .description = "this help, or the help of COMMAND",
     .details = "",
     .declare = declareHelp,
     .run = nullptr},
};

}  // namespace

std::string failureMessage(const IoFailure& failure) {
    std::string text = failure.what();
    if (failure.code > 0) {
        const std::string reason = std::string(" (") + std::strerror(failure.code) + ")";
        if (const std::size_t at = text.find(reason); at != std::string::npos)
            text.replace(at, reason.size(), ": " + std::string(std::strerror(failure.code)));
    }
    return text;
}

namespace {

// A refusal quotes what it was given: the words of the command line come in the locale's set
// already, the texts of JSON in UTF-8. A character the roster cannot hold shows as its code point.
std::string refusalInCharset(const RosterCommand& command, const std::string& refusal, const Charset& charset) {
    return command.row->run == applyJson ? cp437ToCharset(charset, utf8ToCp437Shown(refusal))
                                         : withCodePointsShown(refusal, charset);
}

// Says why the command ends, and gives its status; diff has one status for any trouble.
int endWith(const RosterCommand& command, int status, const std::string& why, const Charset& charset) {
    std::cerr << commandMessageLine(command, withoutControlBytes(why, charset)) << std::flush;
    return command.row->run == diffRosters ? DIFF_TROUBLE_STATUS : status;
}

}  // namespace

std::span<const CommandRow> commandRows() { return COMMAND_ROWS; }

const CommandRow* findCommandRow(std::string_view name) {
    for (const CommandRow& row : COMMAND_ROWS)
        if (row.name == name)
            return &row;
    return nullptr;
}

std::string commandMessageLine(const RosterCommand& command, const std::string& message) {
    return messageLine(std::string(command.row->name) + ": " + message);
}

int runRosterCommand(GameFolder folder, const RosterCommand& command, const Charset& charset) {
    // A command has no terminal to give back: SIGINT and SIGTERM end it where it stands, but for a
    // write of the roster, which the locked roster finishes (or puts back) first.
    endOnStopSignals(commandMessageLine(command, "interrupted"), commandMessageLine(command, "terminated"));
    try {
        findGameFiles(folder);
        return command.row->run(folder, command, charset);
    } catch (const CommandRefusal& refusal) {
        // A refusal quotes values and names from outside: none of their bytes may act on the terminal.
        return endWith(command, refusal.status, refusalInCharset(command, refusal.what(), charset), charset);
    } catch (const IoFailure& failure) {
        return endWith(command, FILES_REFUSED_STATUS, failureMessage(failure), charset);
    } catch (const std::bad_alloc&) {
        return endWith(command, FILES_REFUSED_STATUS, "out of memory", charset);
    }
}

}  // namespace varnok
