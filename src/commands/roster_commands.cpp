#include "commands/roster_commands.h"

#include <cstdlib>
#include <iostream>

#include "base/charset.h"
#include "base/cp437.h"
#include "base/checked_file.h"
#include "base/failure.h"
#include "base/file_probes.h"
#include "base/standard_streams.h"
#include "commands/command_refusal.h"
#include "commands/field_changes.h"
#include "commands/pilot_json.h"
#include "commands/roster_diff.h"
#include "report/pilot_report.h"
#include "roster/roster_file.h"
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

int listSlots(const GameFolder& folder, const Charset& charset) {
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

int showSlot(const GameFolder& folder, int slot, const Charset& charset) {
    const SlotRecords records = slotRecordsOf(readRosterBytes(rosterPath(folder)), slot);
    writeLines(reportLines(reportText(records.pilot, records.wingmen)), charset);
    return EXIT_SUCCESS;
}

int dumpSlots(const GameFolder& folder, std::vector<int> slots) {
    if (slots.empty())
        for (int slot = 0; slot < SLOT_COUNT; ++slot)
            slots.push_back(slot);
    writeStandardOutput(pilotsJson(readRosterBytes(rosterPath(folder)), slots));
    return EXIT_SUCCESS;
}

// Says, after a write that went through, what the player should know of the backups.
void tellNotice(const RosterCommand& command, const std::string& notice, const Charset& charset) {
    if (!notice.empty())
        std::cerr << messageLine(commandName(command.kind) + ": " + withoutControlBytes(notice, charset)) << std::flush;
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
constexpr int DIFF_TROUBLE_STATUS = 2;

int diffRosters(const GameFolder& folder, const RosterCommand& command, const Charset& charset) {
    const std::filesystem::path other =
        command.file.empty() ? rosterBackupPath(folder, command.generation) : std::filesystem::path(command.file);
    try {
        const std::vector<std::string> lines =
            rosterDifferences(readRosterBytes(other), readRosterBytes(rosterPath(folder)));
        writeLines(lines, charset);
        return lines.empty() ? EXIT_SUCCESS : REFUSED_STATUS;
    } catch (const IoFailure& failure) {
        std::cerr << messageLine("diff: " + withoutControlBytes(failure.what(), charset)) << std::flush;
        return DIFF_TROUBLE_STATUS;
    }
}

// Undoing is this command's job: it alone writes bytes that are not the editor's own fields.
int restoreBackup(const GameFolder& folder, const RosterCommand& command, const Charset& charset) {
    const std::filesystem::path roster = rosterPath(folder);
    const std::filesystem::path backup = rosterBackupPath(roster, command.generation);
    const WriteResult result = restoreRosterBackup(folder, roster, command.generation);
    switch (result.outcome) {
    case WriteOutcome::written:
    case WriteOutcome::unchanged:
    case WriteOutcome::changedOnDisk:
        tellNotice(command, result.backupNotice, charset);
        return EXIT_SUCCESS;
    case WriteOutcome::noBackup:
        throw CommandRefusal(result.standing.empty()
                                 ? backup.string() + ": there is no such backup; nothing was written"
                                 : backup.string() + " is " + result.standing + ", not a backup; nothing was written");
    case WriteOutcome::otherSize:
        throw CommandRefusal(backup.string() + " is not the size of " + roster.string() + "; nothing was written");
    case WriteOutcome::backupFailed:
        refuseWithoutBackup(result.backupFault, {});
    case WriteOutcome::locked:
        refuseLockedRoster(folder);
    }
    return EXIT_SUCCESS;
}

int runCommand(const GameFolder& folder, const RosterCommand& command, const Charset& charset) {
    switch (command.kind) {
    case CommandKind::list:
        return listSlots(folder, charset);
    case CommandKind::show:
        return showSlot(folder, command.slots.front(), charset);
    case CommandKind::dump:
        return dumpSlots(folder, command.slots);
    case CommandKind::apply:
        return applyJson(folder, command, charset);
    case CommandKind::set:
        return setFields(folder, command, charset);
    case CommandKind::diff:
        return diffRosters(folder, command, charset);
    case CommandKind::restore:
        return restoreBackup(folder, command, charset);
    }
    return EXIT_SUCCESS;
}

// A refusal quotes what it was given: the words of the command line come in the locale's set
// already, the texts of JSON in UTF-8. A character the roster cannot hold shows as its code point.
std::string refusalInCharset(const RosterCommand& command, const std::string& refusal, const Charset& charset) {
    return command.kind == CommandKind::apply ? cp437ToCharset(charset, utf8ToCp437Shown(refusal))
                                              : withCodePointsShown(refusal, charset);
}

} // namespace

int runRosterCommand(const GameFolder& folder, const RosterCommand& command, const Charset& charset) {
    try {
        return runCommand(folder, command, charset);
    } catch (const CommandRefusal& refusal) {
        // A refusal quotes values and names from outside: none of their bytes may act on the terminal.
        std::cerr << messageLine(commandName(command.kind) + ": " +
                                   withoutControlBytes(refusalInCharset(command, refusal.what(), charset), charset))
                  << std::flush;
        return REFUSED_STATUS;
    }
}

} // namespace varnok
