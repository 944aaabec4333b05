#include "roster/field_differences.h"

#include <algorithm>
#include <optional>
#include <set>

#include "roster/code_tables.h"
#include "roster/pilot_fields.h"

namespace varnok {
namespace {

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

// The difference in row's field, when its bytes differ and it shows; a field shown explains its
// bytes.
std::optional<FieldDifference> fieldDifference(const FieldRow& row, const SlotPair& pair,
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
    return FieldDifference{.key = row.name(), .before = before, .after = after};
}

SlotRecords recordsOf(const SlotImage& image) {
    SlotRecords records;
    decodeSlot(image, records.pilot, records.wingmen);
    return records;
}

}  // namespace

SlotPair slotPairOf(const SlotImage& before, const SlotImage& after) {
    return {.before = {before.begin(), before.end()},
            .after = {after.begin(), after.end()},
            .beforeRecords = recordsOf(before),
            .afterRecords = recordsOf(after)};
}

SlotDifferences slotDifferences(const SlotPair& pair) {
    const std::set<int> differing = differingOffsets(pair);
    std::set<int> unexplained = differing;
    SlotDifferences differences;
    for (const FieldRow& row : PILOT_FIELDS_TABLE)
        if (std::optional<FieldDifference> difference = fieldDifference(row, pair, differing, unexplained))
            differences.fields.push_back(std::move(*difference));
    differences.otherBytesDiffer = !unexplained.empty();
    return differences;
}

}  // namespace varnok
