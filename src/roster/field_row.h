#pragma once
// What one row of the field catalogue is: a field's key, kind, limits or labels, where its bytes
// lie in a slot and how they are coded, and how it is read and set in the record it reaches.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "roster/code_tables.h"
#include "roster/records.h"
#include "roster/roster_layout.h"

namespace varnok {

// What a field holds: characters, a number, or a label of a code table.
enum class FieldKind { text, number, label };

// An inclusive range of numbers.
struct NumberRange {
    long low = 0;
    long high = 0;
    constexpr bool holds(long value) const { return value >= low && value <= high; }
    bool operator==(const NumberRange&) const = default;
};

// Missions and campaigns share one word of the file, read as signed by some readers, so
// campaigns x 100 + missions stays within 0 to this.
constexpr long MISSION_WORD_MAX = 32767;
constexpr long MISSIONS_MAX = MISSIONS_PER_CAMPAIGN_WORD - 1;

// A field's key, held in the row itself so that composed keys ("wingmen.B.medals.DFC") need no
// storage of their own.
struct FieldKey {
    std::array<char, 24> chars{};
    std::size_t size = 0;
    constexpr std::string_view view() const { return {chars.data(), size}; }
};

// How a field's bytes in a slot hold its value.
enum class FieldCoding {
    name,           // the characters and a 0 byte; the room after the 0 byte keeps what it holds
    word,           // an unsigned 16-bit number, low byte first
    byte,           // a number of one byte; one the byte cannot hold is not written
    code,           // a code of the row's table, held in the record as its label
    missionCount,   // the missions of the mission word: the word mod 100
    campaignCount,  // the campaigns of the mission word: the word div 100
    phoenixCount,   // negated in the first byte; a count of 0 clears all of them
};

// Where a field lies in a slot image: the bytes from offset that its coding reads or writes.
struct FieldBytes {
    int offset = 0;
    int width = 0;
    FieldCoding coding = FieldCoding::byte;
};

// How a row reads and sets its value in the record it reaches: text and label fields as text,
// number fields (and the stored value of a switch) as numbers.
template <typename Record>
struct FieldAccess {
    std::string (*readText)(const Record&) = nullptr;
    void (*storeText)(Record&, std::string_view) = nullptr;
    long (*readNumber)(const Record&) = nullptr;
    void (*storeNumber)(Record&, long) = nullptr;
};

// Which record a row reaches: wingmen 0 to 3, or the pilot itself.
inline constexpr std::size_t PILOT_ITSELF = WINGMAN_COUNT;

// One editable field.
struct FieldRow {
    FieldKey key;
    FieldKind kind = FieldKind::text;
    // Text: the most characters the field keeps.
    std::size_t longest = 0;
    // Number: what the file holds, and what the screen's editor takes (never more).
    NumberRange fileRange{};
    NumberRange editorRange{};
    // Label: the labels the field takes; a code in no table reads "unknown code N".
    CodeTable labels{};
    // Label: other wordings the field takes for its labels, as the screens show them.
    LabelSpellings spellings{};
    FieldBytes bytes{};
    // The record the row reaches, and its access to it: a row of the pilot's own fields has only
    // pilotAccess, a wingman's row only wingmanAccess.
    std::size_t owner = PILOT_ITSELF;
    FieldAccess<PilotRecord> pilotAccess{};
    FieldAccess<WingmanRecord> wingmanAccess{};

    constexpr std::string_view name() const { return key.view(); }
};

// The row's access to the record it reaches, for a screen that holds that record alone.
template <typename Record>
constexpr const FieldAccess<Record>& accessOf(const FieldRow& row) {
    if constexpr (std::is_same_v<Record, PilotRecord>)
        return row.pilotAccess;
    else
        return row.wingmanAccess;
}

}  // namespace varnok
