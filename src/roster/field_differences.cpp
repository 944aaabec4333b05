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

// The end of the bytes a field's line accounts for: its own, and for the pilot's name the rest
// of its room, which the pilot list reads and a save keeps.
int accountedEnd(const FieldRow& row) {
    const int end = row.bytes.offset + row.bytes.width;
    return &row == &fieldNamed("name") ? std::max(end, NAME_OFFSET + NAME_ROOM) : end;
}

// The offsets of row's field that are among offsets.
std::vector<int> offsetsIn(const FieldRow& row, const std::set<int>& offsets) {
    std::vector<int> held;
    for (int at = row.bytes.offset; at < accountedEnd(row); ++at)
        if (offsets.contains(at))
            held.push_back(at);
    return held;
}

// Offsets as runs of neighbours: "byte 206 differs", "bytes 205-207 differ", "bytes 205, 207 differ".
std::string differingBytesText(const std::vector<int>& offsets) {
    if (offsets.size() == 1)
        return "byte " + std::to_string(offsets.front()) + " differs";
    std::string runs;
    for (std::size_t first = 0; first < offsets.size();) {
        std::size_t last = first;
        while (last + 1 < offsets.size() && offsets[last + 1] == offsets[last] + 1)
            ++last;
        if (!runs.empty())
            runs += ", ";
        runs += std::to_string(offsets[first]);
        if (last > first)
            runs.append("-").append(std::to_string(offsets[last]));
        first = last + 1;
    }
    return "bytes " + runs + " differ";
}

// A save writes a name's characters and its 0 byte, and keeps the rest of its room.
std::string nameRoomNote(const FieldRow& row, const std::vector<int>& offsets, const SlotRecords& saved) {
    const std::size_t length = std::min(rowText(row, saved.pilot, saved.wingmen).size(), row.longest);
    const int lastWritten = row.bytes.offset + static_cast<int>(length);
    const auto kept = static_cast<std::size_t>(
        std::count_if(offsets.begin(), offsets.end(), [&](int at) { return at > lastWritten; }));
    const std::string_view save = kept == offsets.size() ? "a save keeps them"
                                  : kept == 0            ? "a save writes over them"
                                                         : "a save writes over some of them";
    return "bytes after the name differ; " + std::string(save);
}

// A phoenix count of 0 clears all four bytes; any other count writes the first alone.
std::string phoenixNote(const FieldRow& row, const std::vector<int>& offsets, const SlotRecords* saved) {
    const bool cleared = saved == nullptr || rowNumber(row, saved->pilot, saved->wingmen) == 0;
    return differingBytesText(offsets) + (cleared ? "; a save with 0 phoenixes clears them" : "; a save keeps them");
}

// Which of the field's bytes differ under a value that does not, and what a save does with them:
// told of the save of `saved`, or of any save when that is null. Only a name's room and the
// phoenix count hold bytes that show nothing.
std::string bytesNote(const FieldRow& row, const std::vector<int>& offsets, const SlotPair& pair,
                      const SlotRecords* saved) {
    switch (row.bytes.coding) {
    // The name is the same in both, so any save writes it as both show it.
    case FieldCoding::name: return nameRoomNote(row, offsets, saved ? *saved : pair.afterRecords);
    case FieldCoding::phoenixCount: return phoenixNote(row, offsets, saved);
    default: return {};
    }
}

// The difference in row's field, when its bytes differ and it shows, or its bytes are named; a
// field named explains its bytes.
std::optional<FieldDifference> fieldDifference(const FieldRow& row, const SlotPair& pair, const SlotRecords* saved,
                                               const std::set<int>& differing, std::set<int>& unexplained) {
    const std::vector<int> offsets = offsetsIn(row, differing);
    if (offsets.empty())
        return std::nullopt;
    FieldDifference difference{.key = row.name(),
                               .before = shownValue(row, pair.beforeRecords),
                               .after = shownValue(row, pair.afterRecords),
                               .bytesNote = {}};
    if (difference.before == difference.after) {
        if (row.kind == FieldKind::label) {
            const auto at = static_cast<std::size_t>(row.bytes.offset);
            difference.before = withCode(difference.before, pair.before[at]);
            difference.after = withCode(difference.after, pair.after[at]);
        } else {
            difference.bytesNote = bytesNote(row, offsets, pair, saved);
            if (difference.bytesNote.empty())
                return std::nullopt;
            difference.before.clear();
            difference.after.clear();
        }
    }
    for (int at = row.bytes.offset; at < accountedEnd(row); ++at)
        unexplained.erase(at);
    return difference;
}

SlotDifferences differencesOf(const SlotPair& pair, const SlotRecords* saved) {
    const std::set<int> differing = differingOffsets(pair);
    std::set<int> unexplained = differing;
    SlotDifferences differences;
    for (const FieldRow& row : PILOT_FIELDS_TABLE)
        if (std::optional<FieldDifference> difference = fieldDifference(row, pair, saved, differing, unexplained))
            differences.fields.push_back(std::move(*difference));
    differences.otherBytesDiffer = !unexplained.empty();
    return differences;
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

std::string differenceText(const FieldDifference& field) {
    return field.bytesNote.empty() ? field.before + " -> " + field.after : field.bytesNote;
}

SlotDifferences slotDifferences(const SlotPair& pair) { return differencesOf(pair, nullptr); }

SlotDifferences slotDifferences(const SlotPair& pair, const SlotRecords& saved) { return differencesOf(pair, &saved); }

}  // namespace varnok
