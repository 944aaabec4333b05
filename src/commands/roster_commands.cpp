#include "commands/roster_commands.h"

#include <iostream>

#include "base/cp437.h"
#include "base/standard_streams.h"
#include "commands/command_refusal.h"
#include "report/pilot_report.h"
#include "roster/roster_slots.h"

namespace varnok {
namespace {

// Texts reach the terminal through the same encoder as the screens.
void writeText(std::string_view cp437Text) { writeStandardOutput(cp437ToUtf8(cp437Text)); }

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

int runCommand(const GameFolder& folder, const RosterCommand& command) {
    switch (command.kind) {
    case CommandKind::list:
        return listSlots(folder);
    case CommandKind::show:
        return showSlot(folder, command.slots.front());
    case CommandKind::dump:
    case CommandKind::apply:
    case CommandKind::set:
    case CommandKind::diff:
        break;
    }
    throw CommandRefusal("not built yet");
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
