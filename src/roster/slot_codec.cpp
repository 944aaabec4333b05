#include "roster/slot_codec.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>

#include "roster/code_tables.h"
#include "roster/pilot_fields.h"

namespace varnok {
namespace {

using Bytes = std::span<std::uint8_t>;
using ConstBytes = std::span<const std::uint8_t>;

// How many rows of the catalogue cover each byte of a slot image.
constexpr ByteOwners rowsOverEachByte() {
    ByteOwners owners{};
    for (const FieldRow& row : PILOT_FIELDS_TABLE)
        for (int at = row.bytes.offset; at < row.bytes.offset + row.bytes.width; ++at)
            ++owners.at(static_cast<std::size_t>(at));
    return owners;
}

// The rows cover exactly the bytes of the layout's fields, each by one row but the mission word,
// which the missions and the campaigns share; no row covers a byte the codec leaves alone.
static_assert(rowsOverEachByte() == fieldsOverEachByte());

template <typename Image>
auto bytesOf(Image& image, const FieldRow& row) {
    return std::span(image).subspan(static_cast<std::size_t>(row.bytes.offset),
                                    static_cast<std::size_t>(row.bytes.width));
}

// The one row of a coding that a single field has.
constexpr const FieldRow& rowCoded(FieldCoding coding) {
    for (const FieldRow& row : PILOT_FIELDS_TABLE)
        if (row.bytes.coding == coding)
            return row;
    throw std::logic_error("no field has this coding");
}

constexpr const FieldRow& MISSIONS_ROW = rowCoded(FieldCoding::missionCount);
constexpr const FieldRow& CAMPAIGNS_ROW = rowCoded(FieldCoding::campaignCount);

// A name is read up to its 0 byte, never past the most characters its room allows.
std::string decodeName(ConstBytes bytes) {
    std::string text;
    for (std::size_t i = 0; i + 1 < bytes.size() && bytes[i] != 0; ++i)
        text += static_cast<char>(bytes[i]);
    return text;
}

// Writes a name's characters (never more than its room allows) and one 0 byte; the rest of the
// room keeps whatever it held.
void encodeName(const std::string& name, Bytes bytes) {
    const std::string text = name.substr(0, bytes.size() - 1);
    std::copy(text.begin(), text.end(), bytes.begin());
    bytes[text.size()] = 0;
}

std::uint16_t decodeWord(ConstBytes bytes) { return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)); }

// A number the word cannot hold leaves it as it is.
void encodeWord(long word, Bytes bytes) {
    if (word < 0 || word > WORD_MAX)
        return;
    bytes[0] = static_cast<std::uint8_t>(word & BYTE_MAX);
    bytes[1] = static_cast<std::uint8_t>(word >> 8);
}

// A number the file holds in one byte; one it cannot hold is left as the file has it.
void encodeSmallNumber(long value, std::uint8_t& byte) {
    if (value >= 0 && value <= BYTE_MAX)
        byte = static_cast<std::uint8_t>(value);
}

// Missions and campaigns share one unsigned word: campaigns x 100 + missions, whichever of the
// two is written.
long missionWordOf(const PilotRecord& pilot) {
    return numberIn(CAMPAIGNS_ROW, pilot) * MISSIONS_PER_CAMPAIGN_WORD + numberIn(MISSIONS_ROW, pilot);
}

// The phoenix count is stored negated in the field's first byte; a count of 0 clears all four.
long decodePhoenixes(ConstBytes bytes) { return bytes[0] == 0 ? 0 : BYTE_VALUES - bytes[0]; }

void encodePhoenixes(long count, Bytes bytes) {
    if (count == 0)
        std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
    else if (count > 0 && count <= BYTE_MAX)
        bytes[0] = static_cast<std::uint8_t>(BYTE_VALUES - count);
}

void decodeRow(const FieldRow& row, ConstBytes bytes, PilotRecord& pilot, WingmanTable& wingmen) {
    switch (row.bytes.coding) {
    case FieldCoding::name: storeRowText(row, pilot, wingmen, decodeName(bytes)); return;
    case FieldCoding::code: storeRowText(row, pilot, wingmen, decodeLabel(row.labels, bytes[0])); return;
    case FieldCoding::word: storeRowNumber(row, pilot, wingmen, decodeWord(bytes)); return;
    case FieldCoding::byte: storeRowNumber(row, pilot, wingmen, bytes[0]); return;
    case FieldCoding::missionCount:
        storeRowNumber(row, pilot, wingmen, decodeWord(bytes) % MISSIONS_PER_CAMPAIGN_WORD);
        return;
    case FieldCoding::campaignCount:
        storeRowNumber(row, pilot, wingmen, decodeWord(bytes) / MISSIONS_PER_CAMPAIGN_WORD);
        return;
    case FieldCoding::phoenixCount: storeRowNumber(row, pilot, wingmen, decodePhoenixes(bytes)); return;
    }
}

// A label that is no row of its table leaves its byte as it is: saved as the last row matching
// the label exactly.
void encodeRow(const FieldRow& row, const PilotRecord& pilot, const WingmanTable& wingmen, Bytes bytes) {
    switch (row.bytes.coding) {
    case FieldCoding::name: encodeName(rowText(row, pilot, wingmen), bytes); return;
    case FieldCoding::code:
        if (auto code = encodeLabel(row.labels, rowText(row, pilot, wingmen)))
            bytes[0] = *code;
        return;
    case FieldCoding::word: encodeWord(rowNumber(row, pilot, wingmen), bytes); return;
    case FieldCoding::byte: encodeSmallNumber(rowNumber(row, pilot, wingmen), bytes[0]); return;
    case FieldCoding::missionCount:
    case FieldCoding::campaignCount: encodeWord(missionWordOf(pilot), bytes); return;
    case FieldCoding::phoenixCount: encodePhoenixes(rowNumber(row, pilot, wingmen), bytes); return;
    }
}

// Whether a row's value is the same in both: a name or a label as its text, anything else as its
// number.
bool sameValue(const FieldRow& row, const SlotRecords& a, const SlotRecords& b) {
    if (row.bytes.coding == FieldCoding::name || row.bytes.coding == FieldCoding::code)
        return rowText(row, a.pilot, a.wingmen) == rowText(row, b.pilot, b.wingmen);
    return rowNumber(row, a.pilot, a.wingmen) == rowNumber(row, b.pilot, b.wingmen);
}

}  // namespace

void decodeSlot(const SlotImage& image, PilotRecord& pilot, WingmanTable& wingmen) {
    for (const FieldRow& row : PILOT_FIELDS_TABLE)
        decodeRow(row, bytesOf(image, row), pilot, wingmen);
}

void encodeSlot(const PilotRecord& pilot, const WingmanTable& wingmen, SlotImage& image) {
    for (const FieldRow& row : PILOT_FIELDS_TABLE)
        encodeRow(row, pilot, wingmen, bytesOf(image, row));
}

void encodeChangedFields(const SlotRecords& before, const SlotRecords& after, SlotImage& image) {
    for (const FieldRow& row : PILOT_FIELDS_TABLE)
        if (!sameValue(row, before, after))
            encodeRow(row, after.pilot, after.wingmen, bytesOf(image, row));
}

}  // namespace varnok
