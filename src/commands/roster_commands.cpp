#include "commands/roster_commands.h"

#include <iostream>

#include "base/cp437.h"
#include "base/standard_streams.h"
#include "base/failure.h"
#include "commands/command_refusal.h"
#include "commands/field_changes.h"
#include "commands/pilot_json.h"
#include "commands/roster_diff.h"
#include "report/pilot_report.h"
#include "roster/roster_slots.h"

namespace varnok {
namespace {

// Texts reach the terminal through the same encoder as the screens; only their line ends stay
// line ends.
void writeText(std::string_view cp437Text) {
    std::string text;
    for (std::size_t start = 0; start < cp437Text.size();) {
        const std::size_t end = std::min(cp437Text.find('\n', start), cp437Text.size());
        text += cp437ToUtf8(cp437Text.substr(start, end - start));
        if (end < cp437Text.size())
            text += '\n';
        start = end + 1;
    }
    writeStandardOutput(text);
}

SlotRecords loadSlot(const RosterBytes& roster, int slot) {
    SlotRecords records;
    decodeSlot(slotImageOf(roster, slot), records.pilot, records.wingmen);
    return records;
}

// A stored name without the 0 byte that ends it.
std::string shownName(std::string stored) {
    if (!stored.empty() && stored.back() == '\0')
        stored.pop_back();
    return stored;
}

int listSlots(const GameFolder& folder) {
    const StoredNames names = storedNamesOf(readRosterBytes(rosterPath(folder)));
    std::string text;
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        text += std::to_string(slot + 1) + "  " + shownName(names[static_cast<std::size_t>(slot)]) + "\n";
    writeText(text);
    return EXIT_SUCCESS;
}

// The report's lines end as lines do on this system.
std::string withLineFeeds(const std::string& report) {
    std::string text;
    for (char c : report)
        if (c != '\r')
            text += c;
    return text;
}

int showSlot(const GameFolder& folder, int slot) {
    const SlotRecords records = loadSlot(readRosterBytes(rosterPath(folder)), slot);
    writeText(withLineFeeds(reportText(records.pilot, records.wingmen)));
    return EXIT_SUCCESS;
}

int dumpSlots(const GameFolder& folder, std::vector<int> slots) {
    if (slots.empty())
        for (int slot = 0; slot < SLOT_COUNT; ++slot)
            slots.push_back(slot);
    writeStandardOutput(pilotsJson(readRosterBytes(rosterPath(folder)), slots));
    return EXIT_SUCCESS;
}

int applyJson(const GameFolder& folder, const RosterCommand& command) {
    const std::string json =
        command.file.empty() || command.file == "-" ? readStandardInput() : readWholeFile(command.file);
    writeEdits(folder, editsFromJson(json), command.noBackup);
    return EXIT_SUCCESS;
}

// A value the stored one of one slot takes and another's does not: with several slots, a refusal
// names the slot.
int setFields(const GameFolder& folder, const RosterCommand& command) {
    std::vector<SlotEdit> edits;
    for (int slot : command.slots) {
        SlotEdit edit{.slot = slot, .changes = {}};
        for (const std::string& assignment : command.assignments) {
            edit.changes.push_back(assignmentChange(assignment));
            if (command.slots.size() > 1)
                edit.changes.back().shown = slotShown(slot) + " " + assignment;
        }
        edits.push_back(std::move(edit));
    }
    refuseRepeats(edits);
    writeEdits(folder, edits, command.noBackup);
    return EXIT_SUCCESS;
}

// diff's statuses are those of diff(1): 0 the same, 1 different, 2 trouble.
constexpr int DIFF_TROUBLE_STATUS = 2;

int diffRosters(const GameFolder& folder, const RosterCommand& command) {
    const std::filesystem::path other = command.file.empty() ? rosterBackupPath(folder) : std::filesystem::path(command.file);
    try {
        const std::vector<std::string> lines =
            rosterDifferences(readRosterBytes(other), readRosterBytes(rosterPath(folder)));
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        writeText(text);
        return lines.empty() ? EXIT_SUCCESS : REFUSED_STATUS;
    } catch (const IoFailure& failure) {
        std::cerr << complaintLine("diff: " + std::string(failure.what())) << std::flush;
        return DIFF_TROUBLE_STATUS;
    }
}

int runCommand(const GameFolder& folder, const RosterCommand& command) {
    switch (command.kind) {
    case CommandKind::list:
        return listSlots(folder);
    case CommandKind::show:
        return showSlot(folder, command.slots.front());
    case CommandKind::dump:
        return dumpSlots(folder, command.slots);
    case CommandKind::apply:
        return applyJson(folder, command);
    case CommandKind::set:
        return setFields(folder, command);
    case CommandKind::diff:
        return diffRosters(folder, command);
    }
    return EXIT_SUCCESS;
}

} // namespace

int runRosterCommand(const GameFolder& folder, const RosterCommand& command) {
    try {
        return runCommand(folder, command);
    } catch (const CommandRefusal& refusal) {
        std::cerr << complaintLine(commandName(command.kind) + ": " + refusal.what()) << std::flush;
        return REFUSED_STATUS;
    }
}

} // namespace varnok
