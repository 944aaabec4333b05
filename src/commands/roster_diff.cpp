#include "commands/roster_diff.h"

#include <algorithm>
#include <set>

#include "roster/field_bytes.h"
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
    return row.kind == FieldKind::number ? text : "\"" + text + "\"";
}

// A code is shown beside its label where the labels alone would not tell the two apart.
std::string withCode(const std::string& shown, std::uint8_t code) { return shown + " (code " + std::to_string(code) + ")"; }

// The bytes of every field, in catalogue order.
using FieldOffsets = std::vector<std::vector<int>>;

FieldOffsets offsetsOfEveryField() {
    FieldOffsets offsets;
    for (const FieldRow& row : PILOT_FIELDS_TABLE)
        offsets.push_back(fieldOffsets(row));
    return offsets;
}

bool overlaps(const std::vector<int>& a, const std::vector<int>& b) {
    return std::any_of(a.begin(), a.end(), [&](int at) { return std::find(b.begin(), b.end(), at) != b.end(); });
}

// A field shown as changed explains its bytes, and those of every field sharing one of them (the
// missions and the campaigns share one word).
void explainBytes(const std::vector<int>& reported, const FieldOffsets& fields, std::set<int>& unexplained) {
    for (const std::vector<int>& offsets : fields)
        if (overlaps(offsets, reported))
            for (int at : offsets)
                unexplained.erase(at);
}

// The line for field `index`, when its bytes differ.
std::optional<std::string> fieldLine(int slot, std::size_t index, const FieldOffsets& fields, const SlotPair& pair,
                                     std::set<int>& unexplained) {
    const FieldRow& row = PILOT_FIELDS_TABLE[index];
    const std::vector<int>& offsets = fields[index];
    if (std::none_of(offsets.begin(), offsets.end(), [&](int at) { return unexplained.contains(at); }))
        return std::nullopt;
    std::string before = shownValue(row, pair.beforeRecords);
    std::string after = shownValue(row, pair.afterRecords);
    if (before == after) {
        if (row.kind != FieldKind::label)
            return std::nullopt;
        const auto at = static_cast<std::size_t>(offsets.front());
        before = withCode(before, pair.before[at]);
        after = withCode(after, pair.after[at]);
    }
    explainBytes(offsets, fields, unexplained);
    return "slot " + std::to_string(slot + 1) + " " + std::string(row.name()) + ": " + before + " -> " + after;
}

} // namespace

std::vector<std::string> rosterDifferences(const RosterBytes& before, const RosterBytes& after) {
    const FieldOffsets fields = offsetsOfEveryField();
    std::vector<std::string> lines;
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const SlotPair pair{.before = slotBytes(before, slot),
                            .after = slotBytes(after, slot),
                            .beforeRecords = slotRecordsOf(before, slot),
                            .afterRecords = slotRecordsOf(after, slot)};
        std::set<int> unexplained = differingOffsets(pair);
        for (std::size_t index = 0; index < fields.size(); ++index)
            if (std::optional<std::string> line = fieldLine(slot, index, fields, pair, unexplained))
                lines.push_back(*line);
        if (!unexplained.empty())
            lines.push_back("slot " + std::to_string(slot + 1) + ": bytes outside the known fields differ");
    }
    return lines;
}

} // namespace varnok
