/*
 * Turns each value of a pilot or wingman into a FieldRow holding its key, its kind, the labels or
 * ranges it accepts, the place of its bytes in the slot, and the accessors that read and store it.
 * The accessor templates take the member, table or medal index as template arguments, so the row
 * builders can name a ready instance for each field. Each builder passes its row and accessors
 * through reaching, which files them under the pilot or under one wingman. The finished arrays,
 * one for the pilot's own fields, one for the pilot's medals and one per wingman, are put end to
 * end with joinRows.
 */
#pragma once
// The builders of the field catalogue's rows and the rows they make, which PILOT_FIELDS_TABLE joins;
// only roster/pilot_fields.h includes this. Everything is constexpr, so a row whose bytes are wrong
// stops the build (the slot codec checks that the rows cover exactly the layout's field bytes).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "roster/code_tables.h"
#include "roster/field_row.h"
#include "roster/records.h"
#include "roster/roster_layout.h"

namespace varnok {

namespace field_access {

// Appends the parts one character at a time and drops blanks, so a medal name of several words
// still gives a key without spaces. "wingmen.", "A" and ".name" become "wingmen.A.name", with size
// 14.
template <std::size_t N>
constexpr FieldKey joinKey(std::array<std::string_view, N> parts) {
    FieldKey key;
    // The bounds-checked at matters here: a key too long for chars throws, and a throw during
    // constant evaluation stops the build.
    for (std::string_view part : parts)
        for (char c : part)
            if (c != ' ')
                key.chars.at(key.size++) = c;
    return key;
}

template <typename Record, auto member>
std::string readName(const Record& record) {
    return nameText(record.*member);
}
// Does not measure the text itself: setFieldText has already refused one longer than the row's
// longest, which textRow fills from this same template argument.
template <typename Record, auto member, std::size_t longest>
void storeNameText(Record& record, std::string_view text) {
    storeName(record.*member, text, longest);
}

template <typename Record, auto member>
std::string readLabel(const Record& record) {
    return record.*member;
}
// Stores whatever it is given. setFieldText passes the table's own wording found by
// matchFieldLabel, not the text as typed, so a different case or another spelling does not get
// into the record that way.
template <typename Record, auto member>
void storeLabel(Record& record, std::string_view text) {
    record.*member = std::string(text);
}

template <typename Record, std::size_t medal>
long readMedal(const Record& record) {
    return record.medals[medal];
}
// The narrowing is harmless for what setFieldNumber lets through: a value within BYTE_RANGE, or
// the one the record already holds.
template <typename Record, std::size_t medal>
void storeMedal(Record& record, long value) {
    record.medals[medal] = static_cast<std::int16_t>(value);
}

// Widens to long, so that members of different integer types share one accessor signature.
template <auto member>
long readPilotNumber(const PilotRecord& pilot) {
    return pilot.*member;
}
// decltype of pilot.*member is a reference, so remove_cvref_t is needed to cast to the member's
// own type. The cast narrows without a check; the range has to be tested first, as setFieldNumber
// does.
template <auto member>
void storePilotNumber(PilotRecord& pilot, long value) {
    pilot.*member = static_cast<std::remove_cvref_t<decltype(pilot.*member)>>(value);
}

// A switch keeps its stored value as a number; its label is the word for that value.
template <auto member, const CodeTable* table>
std::string readSwitch(const PilotRecord& pilot) {
    return decodeLabel(*table, pilot.*member);
}
// The value stored is the label's position in the table: the third label stores 2. The comparison
// is exact, so the text must be the table's own wording, and reordering a table changes what
// stored values mean.
template <auto member, const CodeTable* table>
void storeSwitch(PilotRecord& pilot, std::string_view text) {
    const auto row = std::find(table->begin(), table->end(), text);
    // A text outside the table leaves the member alone; without this test the table's size would
    // be stored, a value that no label has.
    if (row != table->end())
        pilot.*member = static_cast<std::remove_cvref_t<decltype(pilot.*member)>>(row - table->begin());
}

// The row as it reaches the pilot itself or wingman `owner`.
template <typename Record>
constexpr FieldRow reaching(FieldRow row, std::size_t owner, FieldAccess<Record> access) {
    // The two access members differ in type, so the branch not taken must not be compiled.
    // rowText, rowNumber and their storing counterparts choose the record by comparing owner with
    // PILOT_ITSELF, so owner and the access filled in must agree.
    if constexpr (std::is_same_v<Record, PilotRecord>) {
        row.pilotAccess = access;
    } else {
        row.owner = owner;
        row.wingmanAccess = access;
    }
    return row;
}

constexpr NumberRange BYTE_RANGE{0, BYTE_MAX};

// Where a field's bytes lie: from the start of the slot for the pilot's own, from the start of
// its entry for a wingman's.
constexpr int slotOffset(std::size_t owner, int offset) {
    // PILOT_ITSELF is tested first because it is a marker and not the index of a wingman's entry.
    return owner == PILOT_ITSELF ? offset : wingmanOffset(static_cast<int>(owner)) + offset;
}

// longest sets the row's limit, the storing accessor's limit and the byte count together, so they
// cannot drift apart. The field takes one byte more than its longest name: a longest of 10 covers
// 11 bytes.
template <typename Record, auto member, std::size_t longest>
constexpr FieldRow textRow(FieldKey key, int offset, std::size_t owner = PILOT_ITSELF) {
    return reaching<Record>(
        {.key = key,
         .kind = FieldKind::text,
         .longest = longest,
         .bytes = {slotOffset(owner, offset), static_cast<int>(longest) + 1, FieldCoding::name}},
        owner, {.readText = readName<Record, member>, .storeText = storeNameText<Record, member, longest>});
}

// The record keeps the label as text while the slot keeps one code byte, so only text accessors
// are given; rowNumber must not be used on such a row.
template <typename Record, auto member, const CodeTable* table>
constexpr FieldRow labelRow(FieldKey key, int offset, std::size_t owner = PILOT_ITSELF, LabelSpellings spellings = {}) {
    return reaching<Record>({.key = key,
                             .kind = FieldKind::label,
                             .labels = *table,
                             .spellings = spellings,
                             .bytes = {slotOffset(owner, offset), 1, FieldCoding::code}},
                            owner, {.readText = readLabel<Record, member>, .storeText = storeLabel<Record, member>});
}

// A switch is read and set as a label, and stored as its value.
template <auto member, const CodeTable* table>
constexpr FieldRow switchRow(std::string_view key, int offset, LabelSpellings spellings = {}) {
    // Both pairs of accessors are filled in. The kind is label, so setFieldText goes through the
    // text pair and setFieldNumber refuses the row, while rowNumber and storeRowNumber still reach
    // the raw value.
    return reaching<PilotRecord>({.key = joinKey<1>({key}),
                                  .kind = FieldKind::label,
                                  .labels = *table,
                                  .spellings = spellings,
                                  .bytes = {offset, 1, FieldCoding::byte}},
                                 PILOT_ITSELF,
                                 {.readText = readSwitch<member, table>,
                                  .storeText = storeSwitch<member, table>,
                                  .readNumber = readPilotNumber<member>,
                                  .storeNumber = storePilotNumber<member>});
}

// refusalOfNumber tests fileRange alone: a lastScore of 40000 passes it, although editorRange ends
// at 32767. Code that must keep to editorRange has to test it separately.
template <auto member>
constexpr FieldRow numberRow(std::string_view key, NumberRange fileRange, NumberRange editorRange, FieldBytes bytes) {
    return reaching<PilotRecord>({.key = joinKey<1>({key}),
                                  .kind = FieldKind::number,
                                  .fileRange = fileRange,
                                  .editorRange = editorRange,
                                  .bytes = bytes},
                                 PILOT_ITSELF,
                                 {.readNumber = readPilotNumber<member>, .storeNumber = storePilotNumber<member>});
}

// The one index picks both the element of record.medals and the byte, so the array must keep the
// order of the bytes in the slot: medal 2 lies two bytes after medal 0.
template <typename Record, std::size_t medal>
constexpr FieldRow medalRow(FieldKey key, int medalsOffset, std::size_t owner = PILOT_ITSELF) {
    constexpr int MEDAL_INDEX = static_cast<int>(medal);
    return reaching<Record>({.key = key,
                             .kind = FieldKind::number,
                             .fileRange = BYTE_RANGE,
                             .editorRange = BYTE_RANGE,
                             .bytes = {slotOffset(owner, medalsOffset) + MEDAL_INDEX, 1, FieldCoding::byte}},
                            owner, {.readNumber = readMedal<Record, medal>, .storeNumber = storeMedal<Record, medal>});
}

// The position is the index into the wingman table, so "B" in a key means entry 1. Reordering the
// letters would point existing keys at other wingmen.
inline constexpr std::array<std::string_view, WINGMAN_COUNT> WINGMAN_LETTERS = {"A", "B", "C", "D"};

// The index has to be a template argument of medalRow, which a loop variable cannot be, so the
// pack is expanded into one row per medal.
template <std::size_t... medal>
constexpr std::array<FieldRow, MEDAL_COUNT> pilotMedalRows(std::index_sequence<medal...>) {
    return {medalRow<PilotRecord, medal>(joinKey<2>({"medals.", MEDAL_NAMES[medal]}), MEDALS_OFFSET)...};
}

// wingman is given explicitly and the medal indices are deduced from the argument. The 3 counts
// the name, rank and face rows; another fixed row must raise it, or the initialisers no longer fit
// the array.
template <std::size_t wingman, std::size_t... medal>
constexpr std::array<FieldRow, 3 + MEDAL_COUNT> wingmanRows(std::index_sequence<medal...>) {
    constexpr std::string_view letter = WINGMAN_LETTERS[wingman];
    return {textRow<WingmanRecord, &WingmanRecord::name, WINGMAN_NAME_MAX>(joinKey<3>({"wingmen.", letter, ".name"}),
                                                                           WINGMAN_NAME_OFFSET, wingman),
            labelRow<WingmanRecord, &WingmanRecord::rank, &RANK_TABLE>(joinKey<3>({"wingmen.", letter, ".rank"}),
                                                                       WINGMAN_RANK_OFFSET, wingman),
            labelRow<WingmanRecord, &WingmanRecord::face, &FACE_TABLE>(joinKey<3>({"wingmen.", letter, ".face"}),
                                                                       WINGMAN_FACE_OFFSET, wingman),
            medalRow<WingmanRecord, medal>(joinKey<4>({"wingmen.", letter, ".medals.", MEDAL_NAMES[medal]}),
                                           WINGMAN_MEDALS_OFFSET, wingman)...};
}

// A typed score stops at the most a signed 16-bit answer holds, although the word holds more.
constexpr NumberRange SCORE_RANGE{0, 65535};
constexpr NumberRange TYPED_SCORE_RANGE{0, 32767};
constexpr NumberRange MISSIONS_RANGE{0, MISSIONS_MAX};
// The division gives the most campaigns the word can hold with no missions beside them. Each count
// can be within its own range while the two together overflow the word, since 3 campaigns and 45
// missions are stored as 345; refusalOfMissionWord checks the sum.
constexpr NumberRange CAMPAIGNS_RANGE{0, MISSION_WORD_MAX / MISSIONS_PER_CAMPAIGN_WORD};

constexpr FieldBytes wordAt(int offset) { return {offset, WORD_SIZE, FieldCoding::word}; }

// The size must match the rows listed: too small does not compile, and too large leaves a blank
// row at the end. The order shows outside, as fieldKeys lists keys in table order and nearestKeys
// keeps the earliest of equally near ones.
constexpr std::array<FieldRow, 20> OWN_PILOT_ROWS = {
    textRow<PilotRecord, &PilotRecord::name, PILOT_NAME_MAX>(joinKey<1>({"name"}), NAME_OFFSET),
    textRow<PilotRecord, &PilotRecord::squadronName, SQUADRON_NAME_MAX>(joinKey<1>({"squadronName"}),
                                                                        SQUADRON_NAME_OFFSET),
    labelRow<PilotRecord, &PilotRecord::rank, &RANK_TABLE>(joinKey<1>({"rank"}), RANK_OFFSET),
    labelRow<PilotRecord, &PilotRecord::insignia, &INSIGNIA_TABLE>(joinKey<1>({"insignia"}), INSIGNIA_OFFSET),
    labelRow<PilotRecord, &PilotRecord::status, &STATUS_TABLE>(joinKey<1>({"status"}), STATUS_OFFSET),
    labelRow<PilotRecord, &PilotRecord::flightConfig, &FLIGHT_CONFIG_TABLE>(joinKey<1>({"flightConfig"}),
                                                                            FLIGHT_CONFIG_OFFSET),
    labelRow<PilotRecord, &PilotRecord::area, &AREA_TABLE>(joinKey<1>({"area"}), AREA_OFFSET),
    // Missions and campaigns are two rows over the one word they share.
    numberRow<&PilotRecord::missions>("missions", MISSIONS_RANGE, MISSIONS_RANGE,
                                      {MISSION_WORD_OFFSET, WORD_SIZE, FieldCoding::missionCount}),
    numberRow<&PilotRecord::campaigns>("campaigns", CAMPAIGNS_RANGE, CAMPAIGNS_RANGE,
                                       {MISSION_WORD_OFFSET, WORD_SIZE, FieldCoding::campaignCount}),
    numberRow<&PilotRecord::phoenixes>("phoenixes", BYTE_RANGE, BYTE_RANGE,
                                       {PHOENIX_OFFSET, PHOENIX_FIELD_SIZE, FieldCoding::phoenixCount}),
    numberRow<&PilotRecord::lastScore>("lastScore", SCORE_RANGE, TYPED_SCORE_RANGE, wordAt(LAST_SCORE_OFFSET)),
    numberRow<&PilotRecord::bestScore>("bestScore", SCORE_RANGE, TYPED_SCORE_RANGE, wordAt(BEST_SCORE_OFFSET)),
    numberRow<&PilotRecord::totalScore>("totalScore", SCORE_RANGE, TYPED_SCORE_RANGE, wordAt(TOTAL_SCORE_OFFSET)),
    labelRow<PilotRecord, &PilotRecord::cpgControls, &CPG_TABLE>(joinKey<1>({"cpgControls"}), CPG_OFFSET, PILOT_ITSELF,
                                                                 CPG_SPELLINGS),
    labelRow<PilotRecord, &PilotRecord::enemyQuality, &ENEMY_QUALITY_TABLE>(joinKey<1>({"enemyQuality"}),
                                                                            ENEMY_QUALITY_OFFSET),
    switchRow<&PilotRecord::flightControl, &FLIGHT_CONTROL_TABLE>("flightControl", FLIGHT_CONTROL_OFFSET,
                                                                  REALISTIC_SPELLINGS),
    switchRow<&PilotRecord::landings, &LANDINGS_TABLE>("landings", LANDINGS_OFFSET, REALISTIC_SPELLINGS),
    switchRow<&PilotRecord::avoidance, &AVOIDANCE_TABLE>("avoidance", AVOIDANCE_OFFSET),
    switchRow<&PilotRecord::wind, &WIND_TABLE>("wind", WIND_OFFSET, REALISTIC_SPELLINGS),
    switchRow<&PilotRecord::visibility, &VISIBILITY_TABLE>("visibility", VISIBILITY_OFFSET, REALISTIC_SPELLINGS),
};

// Keeps the order, first before second, and fills every element, since the size is the sum of
// both. It takes two arrays at a time, so longer tables need nested calls.
template <std::size_t M, std::size_t N>
constexpr std::array<FieldRow, M + N> joinRows(const std::array<FieldRow, M>& first,
                                               const std::array<FieldRow, N>& second) {
    std::array<FieldRow, M + N> rows{};
    std::copy(first.begin(), first.end(), rows.begin());
    std::copy(second.begin(), second.end(), rows.begin() + M);
    return rows;
}

// Only its type matters: it carries the indices 0 to MEDAL_COUNT - 1, from which pilotMedalRows
// and wingmanRows deduce their medal packs.
constexpr auto medalSequence = std::make_index_sequence<MEDAL_COUNT>{};

}  // namespace field_access

}  // namespace varnok
