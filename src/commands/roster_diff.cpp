#include "commands/roster_diff.h"

#include <algorithm>
#include <set>

#include "roster/pilot_fields.h"

namespace varnok {
namespace {

// Both rosters' bytes of one slot, as far as each file holds them.
struct SlotPair {
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
    SlotRecords beforeRecords;
    SlotRecords afterRecords;
};

std::vector<std::uint8_t> slotBytes(const RosterBytes& roster, int slot) {
    const auto start = static_cast<std::size_t>(slotStart(slot));
    const std::size_t end = std::min(roster.bytes.size(), start + static_cast<std::size_t>(SLOT_SIZE));
    if (end <= start)
        return {};
    return {roster.bytes.begin() + static_cast<long>(start), roster.bytes.begin() + static_cast<long>(end)};
}

std::set<int> differingOffsets(const SlotPair& pair) {
    std::set<int> offsets;
    for (std::size_t at = 0; at < std::max(pair.before.size(), pair.after.size()); ++at)
        if (at >= pair.before.size() || at >= pair.after.size() || pair.before[at] != pair.after[at])
            offsets.insert(static_cast<int>(at));
    return offsets;
}

std::string shownValue(const FieldRow& row, const SlotRecords& records) {
    const std::string text = fieldText(row, records.pilot, records.wingmen);
    if (row.kind == FieldKind::number)
        return text;
    return "\"" + (row.kind == FieldKind::label ? jsonLabel(text) : text) + "\"";
}

// A code is shown beside its label where the labels alone would not tell the two apart.
std::string withCode(const std::string& shown, std::uint8_t code) {
    return shown + " (code " + std::to_string(code) + ")";
}

// Whether any byte of row's field is among offsets.
bool holdsAny(const FieldRow& row, const std::set<int>& offsets) {
    for (int at = row.bytes.offset; at < row.bytes.offset + row.bytes.width; ++at)
        if (offsets.contains(at))
            return true;
    return false;
}

// The line for row's field, when its bytes differ; a field shown explains its bytes. The missions
// and the campaigns share their word: each is shown when its own count differs.
std::optional<std::string> fieldLine(int slot, const FieldRow& row, const SlotPair& pair,
                                     const std::set<int>& differing, std::set<int>& unexplained) {
    if (!holdsAny(row, differing))
        return std::nullopt;
    std::string before = shownValue(row, pair.beforeRecords);
    std::string after = shownValue(row, pair.afterRecords);
    if (before == after) {
        if (row.kind != FieldKind::label)
            return std::nullopt;
        const auto at = static_cast<std::size_t>(row.bytes.offset);
        before = withCode(before, pair.before[at]);
        after = withCode(after, pair.after[at]);
    }
    for (int at = row.bytes.offset; at < row.bytes.offset + row.bytes.width; ++at)
        unexplained.erase(at);
    return "slot " + std::to_string(slot + 1) + " " + std::string(row.name()) + ": " + before + " -> " + after;
}

}  // namespace

std::vector<std::string> rosterDifferences(const RosterBytes& before, const RosterBytes& after) {
    std::vector<std::string> lines;
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const SlotPair pair{.before = slotBytes(before, slot),
                            .after = slotBytes(after, slot),
                            .beforeRecords = slotRecordsOf(before, slot),
                            .afterRecords = slotRecordsOf(after, slot)};
        const std::set<int> differing = differingOffsets(pair);
        std::set<int> unexplained = differing;
        for (const FieldRow& row : PILOT_FIELDS_TABLE)
            if (std::optional<std::string> line = fieldLine(slot, row, pair, differing, unexplained))
                lines.push_back(*line);
        if (!unexplained.empty())
            lines.push_back("slot " + std::to_string(slot + 1) + ": bytes outside the known fields differ");
    }
    return lines;
}

}  // namespace varnok
