#pragma once
// How two forms of one slot differ, field by field, on the stored bytes as well as the values
// shown: what `diff` prints and what the save tells of a slot another program changed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "roster/slot_codec.h"

namespace varnok {

// One slot as two sources hold it: the bytes of each, as far as it holds them, and what they
// decode to.
struct SlotPair {
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
    SlotRecords beforeRecords;
    SlotRecords afterRecords;
};

// The pair of two images of one slot.
SlotPair slotPairOf(const SlotImage& before, const SlotImage& after);

// A field whose bytes differ: its key, and its value in each form as text (code page 437): a
// number as it is, a text or label in double quotes, with its code beside a label where two
// codes share it. Where the value is the same in both, bytesNote says instead which of its bytes
// differ and what a save does with them (`bytes 205-207 differ; a save keeps them`), and before
// and after are empty.
struct FieldDifference {
    std::string_view key;
    std::string before;
    std::string after;
    std::string bytesNote;
    bool operator==(const FieldDifference&) const = default;
};

// What a field's line says after its key and ": ": `"1LT" -> "CPT"`, or its bytesNote.
std::string differenceText(const FieldDifference& field);

// The fields whose bytes differ, in the catalogue's order, and whether bytes outside the known
// fields differ too (a field named accounts for all of its bytes). The missions and the campaigns
// share their word: each is named when its own count differs. A name's room after the name and
// the phoenix count's last three bytes are named under their field when they alone differ; what a
// save does with them is told of any save, or of the save of `saved` where that is known.
struct SlotDifferences {
    std::vector<FieldDifference> fields;
    bool otherBytesDiffer = false;
};
SlotDifferences slotDifferences(const SlotPair& pair);
SlotDifferences slotDifferences(const SlotPair& pair, const SlotRecords& saved);

}  // namespace varnok
