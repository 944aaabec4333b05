#pragma once
// The catalogue of a pilot's editable fields: one row per field of PilotRecord and of each
// wingman, with its key, its kind, its limits or labels, where its bytes lie in a slot and how
// they are coded, and how it is read and set. The slot codec walks the rows; screens and other
// front ends take every limit, label and access from here, so that none has to know a field.
#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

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

// A row's value read and set through its access, on the record it reaches; nothing is checked.
template <typename Record>
std::string textIn(const FieldRow& row, const Record& record) {
    return accessOf<Record>(row).readText(record);
}
template <typename Record>
void storeTextIn(const FieldRow& row, Record& record, std::string_view text) {
    accessOf<Record>(row).storeText(record, text);
}
template <typename Record>
long numberIn(const FieldRow& row, const Record& record) {
    return accessOf<Record>(row).readNumber(record);
}
template <typename Record>
void storeNumberIn(const FieldRow& row, Record& record, long value) {
    accessOf<Record>(row).storeNumber(record, value);
}

// The same on a pilot and its wingmen, through the record the row reaches; nothing is checked.
std::string rowText(const FieldRow& row, const PilotRecord& pilot, const WingmanTable& wingmen);
void storeRowText(const FieldRow& row, PilotRecord& pilot, WingmanTable& wingmen, std::string_view text);
long rowNumber(const FieldRow& row, const PilotRecord& pilot, const WingmanTable& wingmen);
void storeRowNumber(const FieldRow& row, PilotRecord& pilot, WingmanTable& wingmen, long value);

// A heading of the eight medal names without their padding, each starting at its column (from 0).
std::string medalHeader(const std::array<std::size_t, MEDAL_COUNT>& columns);

namespace field_access {

template <std::size_t N>
constexpr FieldKey joinKey(std::array<std::string_view, N> parts) {
    FieldKey key;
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
template <typename Record, auto member, std::size_t longest>
void storeNameText(Record& record, std::string_view text) {
    storeName(record.*member, text, longest);
}

template <typename Record, auto member>
std::string readLabel(const Record& record) {
    return record.*member;
}
template <typename Record, auto member>
void storeLabel(Record& record, std::string_view text) {
    record.*member = std::string(text);
}

template <typename Record, std::size_t medal>
long readMedal(const Record& record) {
    return record.medals[medal];
}
template <typename Record, std::size_t medal>
void storeMedal(Record& record, long value) {
    record.medals[medal] = static_cast<std::int16_t>(value);
}

template <auto member>
long readPilotNumber(const PilotRecord& pilot) {
    return pilot.*member;
}
template <auto member>
void storePilotNumber(PilotRecord& pilot, long value) {
    pilot.*member = static_cast<std::remove_cvref_t<decltype(pilot.*member)>>(value);
}

// A switch keeps its stored value as a number; its label is the word for that value.
template <auto member, const CodeTable* table>
std::string readSwitch(const PilotRecord& pilot) {
    return decodeLabel(*table, pilot.*member);
}
template <auto member, const CodeTable* table>
void storeSwitch(PilotRecord& pilot, std::string_view text) {
    const auto row = std::find(table->begin(), table->end(), text);
    if (row != table->end())
        pilot.*member = static_cast<std::remove_cvref_t<decltype(pilot.*member)>>(row - table->begin());
}

// The row as it reaches the pilot itself or wingman `owner`.
template <typename Record>
constexpr FieldRow reaching(FieldRow row, std::size_t owner, FieldAccess<Record> access) {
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
    return owner == PILOT_ITSELF ? offset : wingmanOffset(static_cast<int>(owner)) + offset;
}

template <typename Record, auto member, std::size_t longest>
constexpr FieldRow textRow(FieldKey key, int offset, std::size_t owner = PILOT_ITSELF) {
    return reaching<Record>(
        {.key = key,
         .kind = FieldKind::text,
         .longest = longest,
         .bytes = {slotOffset(owner, offset), static_cast<int>(longest) + 1, FieldCoding::name}},
        owner, {.readText = readName<Record, member>, .storeText = storeNameText<Record, member, longest>});
}

template <typename Record, auto member, const CodeTable* table>
constexpr FieldRow labelRow(FieldKey key, int offset, std::size_t owner = PILOT_ITSELF) {
    return reaching<Record>({.key = key,
                             .kind = FieldKind::label,
                             .labels = *table,
                             .bytes = {slotOffset(owner, offset), 1, FieldCoding::code}},
                            owner, {.readText = readLabel<Record, member>, .storeText = storeLabel<Record, member>});
}

// A switch is read and set as a label, and stored as its value.
template <auto member, const CodeTable* table>
constexpr FieldRow switchRow(std::string_view key, int offset) {
    return reaching<PilotRecord>(
        {.key = joinKey<1>({key}), .kind = FieldKind::label, .labels = *table, .bytes = {offset, 1, FieldCoding::byte}},
        PILOT_ITSELF,
        {.readText = readSwitch<member, table>,
         .storeText = storeSwitch<member, table>,
         .readNumber = readPilotNumber<member>,
         .storeNumber = storePilotNumber<member>});
}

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

inline constexpr std::array<std::string_view, WINGMAN_COUNT> WINGMAN_LETTERS = {"A", "B", "C", "D"};

template <std::size_t... medal>
constexpr std::array<FieldRow, MEDAL_COUNT> pilotMedalRows(std::index_sequence<medal...>) {
    return {medalRow<PilotRecord, medal>(joinKey<2>({"medals.", MEDAL_NAMES[medal]}), MEDALS_OFFSET)...};
}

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
constexpr NumberRange CAMPAIGNS_RANGE{0, MISSION_WORD_MAX / MISSIONS_PER_CAMPAIGN_WORD};

constexpr FieldBytes wordAt(int offset) { return {offset, WORD_SIZE, FieldCoding::word}; }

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
    labelRow<PilotRecord, &PilotRecord::cpgControls, &CPG_TABLE>(joinKey<1>({"cpgControls"}), CPG_OFFSET),
    labelRow<PilotRecord, &PilotRecord::enemyQuality, &ENEMY_QUALITY_TABLE>(joinKey<1>({"enemyQuality"}),
                                                                            ENEMY_QUALITY_OFFSET),
    switchRow<&PilotRecord::flightControl, &FLIGHT_CONTROL_TABLE>("flightControl", FLIGHT_CONTROL_OFFSET),
    switchRow<&PilotRecord::landings, &LANDINGS_TABLE>("landings", LANDINGS_OFFSET),
    switchRow<&PilotRecord::avoidance, &AVOIDANCE_TABLE>("avoidance", AVOIDANCE_OFFSET),
    switchRow<&PilotRecord::wind, &WIND_TABLE>("wind", WIND_OFFSET),
    switchRow<&PilotRecord::visibility, &VISIBILITY_TABLE>("visibility", VISIBILITY_OFFSET),
};

template <std::size_t M, std::size_t N>
constexpr std::array<FieldRow, M + N> joinRows(const std::array<FieldRow, M>& first,
                                               const std::array<FieldRow, N>& second) {
    std::array<FieldRow, M + N> rows{};
    std::copy(first.begin(), first.end(), rows.begin());
    std::copy(second.begin(), second.end(), rows.begin() + M);
    return rows;
}

constexpr auto medalSequence = std::make_index_sequence<MEDAL_COUNT>{};

}  // namespace field_access

// Every editable field: the pilot's own, the pilot's medals, then wingmen A to D (name, rank,
// face, medals).
inline constexpr auto PILOT_FIELDS_TABLE = field_access::joinRows(
    field_access::joinRows(field_access::OWN_PILOT_ROWS, field_access::pilotMedalRows(field_access::medalSequence)),
    field_access::joinRows(field_access::joinRows(field_access::wingmanRows<0>(field_access::medalSequence),
                                                  field_access::wingmanRows<1>(field_access::medalSequence)),
                           field_access::joinRows(field_access::wingmanRows<2>(field_access::medalSequence),
                                                  field_access::wingmanRows<3>(field_access::medalSequence))));

// The row of a key known when the program is built; a key in no row stops the build.
constexpr const FieldRow& fieldNamed(std::string_view key) {
    for (const FieldRow& row : PILOT_FIELDS_TABLE)
        if (row.name() == key)
            return row;
    throw std::logic_error("no field has this key");
}

// The row of a field of the pilot itself (owner PILOT_ITSELF) or of wingman 0 to 3, by its key
// below the owner: "name", "rank", "medals.DFC".
constexpr const FieldRow& fieldOf(std::size_t owner, std::string_view part) {
    if (owner == PILOT_ITSELF)
        return fieldNamed(part);
    const std::string_view letter = field_access::WINGMAN_LETTERS.at(owner);
    return fieldNamed(field_access::joinKey<4>({"wingmen.", letter, ".", part}).view());
}

// The row of medal `medal` (in the order of MEDAL_NAMES) of the pilot itself or of wingman 0 to 3.
constexpr const FieldRow& medalField(std::size_t owner, std::size_t medal) {
    return fieldOf(owner, field_access::joinKey<2>({"medals.", MEDAL_NAMES.at(medal)}).view());
}

// The reason a value is refused; none when it is taken.
using Refusal = std::optional<std::string>;

// The row of a key, matched exactly; none for a key in no row.
const FieldRow* findField(std::string_view key);
// The row of a key whatever the case of its letters ("medals.dfc"); none for a key in no row.
const FieldRow* findFieldIgnoringCase(std::string_view key);
// The keys nearest a key that is none, ignoring case, at most four of them; none when even the
// nearest is too far off to be taken for a typo of it.
std::vector<std::string_view> nearestKeys(std::string_view typed);
// Every key, in table order.
std::vector<std::string_view> fieldKeys();

// What a field's bytes can hold as the file is read: a number field's values (campaigns up to
// 655, past what a new value may take), a label field's codes; nothing for a text field.
NumberRange storedRange(const FieldRow& row);

// A field's value as text: the characters of a name, the decimal number, or the label.
std::string fieldText(const FieldRow& row, const PilotRecord& pilot, const WingmanTable& wingmen);
// A number field's value; none for a text or label field.
std::optional<long> fieldNumber(const FieldRow& row, const PilotRecord& pilot, const WingmanTable& wingmen);

// The label of the table that the typed text names, ignoring case, the blanks around it and the
// width of runs of blanks inside it; none when it names no label.
std::optional<std::string_view> matchLabel(CodeTable table, std::string_view typed);

// The width of the lines a refusal gives after its first (which are indented by two blanks).
constexpr std::size_t REFUSAL_DETAIL_WIDTH = 78;

// Why typed text cannot become the field's value (a number outside the file's range, a text too
// long or holding a byte that ends a name, a word that is no label, followed by the labels in
// lines of REFUSAL_DETAIL_WIDTH). A text equal to the field's
// present value (a label matched as matchLabel does) is always taken, so a loaded value the range
// refuses, or a code in no table, can be given back unchanged.
Refusal refusalOfText(const FieldRow& row, std::string_view text, const PilotRecord& pilot,
                      const WingmanTable& wingmen);
// Sets the field from typed text when refusalOfText takes it; a label is stored as the table spells it.
Refusal setFieldText(const FieldRow& row, std::string_view text, PilotRecord& pilot, WingmanTable& wingmen);
// The same for a number given as a number; a text or label field refuses it.
Refusal refusalOfNumber(const FieldRow& row, long value, const PilotRecord& pilot, const WingmanTable& wingmen);
Refusal setFieldNumber(const FieldRow& row, long value, PilotRecord& pilot, WingmanTable& wingmen);

// The missions and campaigns a pilot's other count leaves room for; high is below low when the
// campaigns leave no room for any missions.
NumberRange missionsRoom(const PilotRecord& pilot);
NumberRange campaignsRoom(const PilotRecord& pilot);
// Why the pilot as it will be saved cannot be: its mission word above MISSION_WORD_MAX after a
// count was changed from `stored` (a word loaded that high is written back as it was).
Refusal refusalOfMissionWord(const PilotRecord& pilot, const PilotRecord& stored);

}  // namespace varnok
