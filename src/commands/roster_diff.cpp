/*
 * Compares two rosters slot by slot and words what differs as text lines. rosterDifferences goes
 * through the slots in order; for each, slotDifferencesOf gathers the raw bytes and the decoded
 * records from both rosters, and slotDifferenceLines turns the result into lines. Nothing is kept
 * between calls.
 */
#include "commands/roster_diff.h"

#include <algorithm>

namespace varnok {
namespace {

// Clips the slot to what the roster holds: a roster ending 10 bytes into the slot gives those 10
// bytes, and one ending at or before its start gives none.
std::vector<std::uint8_t> slotBytes(const RosterBytes& roster, int slot) {
    const auto start = static_cast<std::size_t>(slotStart(slot));
    const std::size_t end = std::min(roster.bytes.size(), start + static_cast<std::size_t>(SLOT_SIZE));
    // Must come before the iterators are made, since start may lie past the end of the bytes.
    if (end <= start)
        return {};
    return {roster.bytes.begin() + static_cast<long>(start), roster.bytes.begin() + static_cast<long>(end)};
}

}  // namespace

SlotDifferences slotDifferencesOf(const RosterBytes& before, const RosterBytes& after, int slot) {
    return slotDifferences({.before = slotBytes(before, slot),
                            .after = slotBytes(after, slot),
                            .beforeRecords = slotRecordsOf(before, slot),
                            .afterRecords = slotRecordsOf(after, slot)});
}

std::vector<std::string> slotDifferenceLines(int slot, const SlotDifferences& differences) {
    std::vector<std::string> lines;
    // Slots count from 0 in the code and from 1 in the text: slot 1 is shown as "slot 2".
    const std::string shownSlot = "slot " + std::to_string(slot + 1);
    for (const FieldDifference& field : differences.fields)
        lines.push_back(shownSlot + " " + std::string(field.key) + ": " + differenceText(field));
    if (differences.otherBytesDiffer)
        lines.push_back(shownSlot + ": bytes outside the known fields differ");
    return lines;
}

std::vector<std::string> rosterDifferences(const RosterBytes& before, const RosterBytes& after) {
    std::vector<std::string> lines;
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const std::vector<std::string> slotLines = slotDifferenceLines(slot, slotDifferencesOf(before, after, slot));
        lines.insert(lines.end(), slotLines.begin(), slotLines.end());
    }
    return lines;
}

}  // namespace varnok
