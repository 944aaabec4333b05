#pragma once
// The catalogue of a pilot's editable fields: one row per field of PilotRecord and of each
// wingman, with its key, its kind, its limits or labels, and how it is read and set. Screens and
// other front ends take every limit and label from here, so that none has to know a field.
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
    // Text and label fields are read and set as text, number fields as numbers.
    std::string (*readText)(const PilotRecord&, const WingmanTable&) = nullptr;
    void (*storeText)(PilotRecord&, WingmanTable&, std::string_view) = nullptr;
    long (*readNumber)(const PilotRecord&, const WingmanTable&) = nullptr;
    void (*storeNumber)(PilotRecord&, WingmanTable&, long) = nullptr;

    constexpr std::string_view name() const { return key.view(); }
};

// The words the screens show for the five on/off reality switches, by stored value.
inline constexpr std::array<std::string_view, 2> FLIGHT_CONTROL_WORDS = {"Easy", "Realistic"};
inline constexpr std::array<std::string_view, 2> LANDINGS_WORDS = {"No crashes", "Realistic"};
// Avoidance is the one switch whose 0 means on.
inline constexpr std::array<std::string_view, 2> AVOIDANCE_WORDS = {"On", "Off"};
inline constexpr std::array<std::string_view, 2> WIND_WORDS = {"None", "Realistic"};
inline constexpr std::array<std::string_view, 2> VISIBILITY_WORDS = {"Clear", "Realistic"};

// The label of a stored code, or "unknown code N" for a code in no row of the table.
std::string labelOfCode(CodeTable table, long code);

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

// Which record a row reaches: wingmen 0 to 3, or the pilot itself.
inline constexpr std::size_t PILOT_ITSELF = WINGMAN_COUNT;

template <std::size_t owner, typename Pilot, typename Wingmen>
auto& ownerOf([[maybe_unused]] Pilot& pilot, [[maybe_unused]] Wingmen& wingmen) {
    if constexpr (owner == PILOT_ITSELF)
        return pilot;
    else
        return wingmen[owner];
}

template <std::size_t owner, auto member>
std::string readName(const PilotRecord& pilot, const WingmanTable& wingmen) {
    return nameText(ownerOf<owner>(pilot, wingmen).*member);
}
template <std::size_t owner, auto member, std::size_t longest>
void storeNameText(PilotRecord& pilot, WingmanTable& wingmen, std::string_view text) {
    storeName(ownerOf<owner>(pilot, wingmen).*member, text, longest);
}

template <std::size_t owner, auto member>
std::string readLabel(const PilotRecord& pilot, const WingmanTable& wingmen) {
    return ownerOf<owner>(pilot, wingmen).*member;
}
template <std::size_t owner, auto member>
void storeLabel(PilotRecord& pilot, WingmanTable& wingmen, std::string_view text) {
    ownerOf<owner>(pilot, wingmen).*member = std::string(text);
}

template <std::size_t owner, std::size_t medal>
long readMedal(const PilotRecord& pilot, const WingmanTable& wingmen) {
    return ownerOf<owner>(pilot, wingmen).medals[medal];
}
template <std::size_t owner, std::size_t medal>
void storeMedal(PilotRecord& pilot, WingmanTable& wingmen, long value) {
    ownerOf<owner>(pilot, wingmen).medals[medal] = static_cast<std::int16_t>(value);
}

// A switch keeps its stored value as a number; its label is the word for that value.
template <auto member, const CodeTable* table>
std::string readSwitch(const PilotRecord& pilot, const WingmanTable&) {
    return labelOfCode(*table, pilot.*member);
}
template <auto member, const CodeTable* table>
void storeSwitch(PilotRecord& pilot, WingmanTable&, std::string_view text) {
    const auto row = std::find(table->begin(), table->end(), text);
    if (row != table->end())
        pilot.*member = static_cast<std::remove_cvref_t<decltype(pilot.*member)>>(row - table->begin());
}

template <auto member>
long readPilotNumber(const PilotRecord& pilot, const WingmanTable&) {
    return pilot.*member;
}
template <auto member>
void storePilotNumber(PilotRecord& pilot, WingmanTable&, long value) {
    pilot.*member = static_cast<std::remove_cvref_t<decltype(pilot.*member)>>(value);
}

constexpr NumberRange BYTE_RANGE{0, BYTE_MAX};

template <auto member, std::size_t longest, std::size_t owner = PILOT_ITSELF>
constexpr FieldRow textRow(FieldKey key) {
    return {.key = key,
            .kind = FieldKind::text,
            .longest = longest,
            .readText = readName<owner, member>,
            .storeText = storeNameText<owner, member, longest>};
}

template <auto member, const CodeTable* table, std::size_t owner = PILOT_ITSELF>
constexpr FieldRow labelRow(FieldKey key) {
    return {.key = key,
            .kind = FieldKind::label,
            .labels = *table,
            .readText = readLabel<owner, member>,
            .storeText = storeLabel<owner, member>};
}

template <auto member, const CodeTable* table>
constexpr FieldRow switchRow(std::string_view key) {
    return {.key = joinKey<1>({key}),
            .kind = FieldKind::label,
            .labels = *table,
            .readText = readSwitch<member, table>,
            .storeText = storeSwitch<member, table>};
}

template <auto member>
constexpr FieldRow numberRow(std::string_view key, NumberRange fileRange, NumberRange editorRange) {
    return {.key = joinKey<1>({key}),
            .kind = FieldKind::number,
            .fileRange = fileRange,
            .editorRange = editorRange,
            .readNumber = readPilotNumber<member>,
            .storeNumber = storePilotNumber<member>};
}

template <std::size_t owner, std::size_t medal>
constexpr FieldRow medalRow(FieldKey key) {
    return {.key = key,
            .kind = FieldKind::number,
            .fileRange = BYTE_RANGE,
            .editorRange = BYTE_RANGE,
            .readNumber = readMedal<owner, medal>,
            .storeNumber = storeMedal<owner, medal>};
}

inline constexpr std::array<std::string_view, WINGMAN_COUNT> WINGMAN_LETTERS = {"A", "B", "C", "D"};

template <std::size_t... medal>
constexpr std::array<FieldRow, MEDAL_COUNT> pilotMedalRows(std::index_sequence<medal...>) {
    return {medalRow<PILOT_ITSELF, medal>(joinKey<2>({"medals.", MEDAL_NAMES[medal]}))...};
}

template <std::size_t wingman, std::size_t... medal>
constexpr std::array<FieldRow, 3 + MEDAL_COUNT> wingmanRows(std::index_sequence<medal...>) {
    constexpr std::string_view letter = WINGMAN_LETTERS[wingman];
    return {textRow<&WingmanRecord::name, WINGMAN_NAME_MAX, wingman>(joinKey<3>({"wingmen.", letter, ".name"})),
            labelRow<&WingmanRecord::rank, &RANK_TABLE, wingman>(joinKey<3>({"wingmen.", letter, ".rank"})),
            labelRow<&WingmanRecord::face, &FACE_TABLE, wingman>(joinKey<3>({"wingmen.", letter, ".face"})),
            medalRow<wingman, medal>(joinKey<4>({"wingmen.", letter, ".medals.", MEDAL_NAMES[medal]}))...};
}

inline constexpr CodeTable FLIGHT_CONTROL_TABLE{FLIGHT_CONTROL_WORDS};
inline constexpr CodeTable LANDINGS_TABLE{LANDINGS_WORDS};
inline constexpr CodeTable AVOIDANCE_TABLE{AVOIDANCE_WORDS};
inline constexpr CodeTable WIND_TABLE{WIND_WORDS};
inline constexpr CodeTable VISIBILITY_TABLE{VISIBILITY_WORDS};

// A typed score stops at the most a signed 16-bit answer holds, although the word holds more.
constexpr NumberRange SCORE_RANGE{0, 65535};
constexpr NumberRange TYPED_SCORE_RANGE{0, 32767};
constexpr NumberRange MISSIONS_RANGE{0, MISSIONS_MAX};
constexpr NumberRange CAMPAIGNS_RANGE{0, MISSION_WORD_MAX / MISSIONS_PER_CAMPAIGN_WORD};

constexpr std::array<FieldRow, 20> OWN_PILOT_ROWS = {
    textRow<&PilotRecord::name, PILOT_NAME_MAX>(joinKey<1>({"name"})),
    textRow<&PilotRecord::squadronName, SQUADRON_NAME_MAX>(joinKey<1>({"squadronName"})),
    labelRow<&PilotRecord::rank, &RANK_TABLE>(joinKey<1>({"rank"})),
    labelRow<&PilotRecord::insignia, &INSIGNIA_TABLE>(joinKey<1>({"insignia"})),
    labelRow<&PilotRecord::status, &STATUS_TABLE>(joinKey<1>({"status"})),
    labelRow<&PilotRecord::flightConfig, &FLIGHT_CONFIG_TABLE>(joinKey<1>({"flightConfig"})),
    labelRow<&PilotRecord::area, &AREA_TABLE>(joinKey<1>({"area"})),
    numberRow<&PilotRecord::missions>("missions", MISSIONS_RANGE, MISSIONS_RANGE),
    numberRow<&PilotRecord::campaigns>("campaigns", CAMPAIGNS_RANGE, CAMPAIGNS_RANGE),
    numberRow<&PilotRecord::phoenixes>("phoenixes", BYTE_RANGE, BYTE_RANGE),
    numberRow<&PilotRecord::lastScore>("lastScore", SCORE_RANGE, TYPED_SCORE_RANGE),
    numberRow<&PilotRecord::bestScore>("bestScore", SCORE_RANGE, TYPED_SCORE_RANGE),
    numberRow<&PilotRecord::totalScore>("totalScore", SCORE_RANGE, TYPED_SCORE_RANGE),
    labelRow<&PilotRecord::cpgControls, &CPG_TABLE>(joinKey<1>({"cpgControls"})),
    labelRow<&PilotRecord::enemyQuality, &ENEMY_QUALITY_TABLE>(joinKey<1>({"enemyQuality"})),
    switchRow<&PilotRecord::flightControl, &FLIGHT_CONTROL_TABLE>("flightControl"),
    switchRow<&PilotRecord::landings, &LANDINGS_TABLE>("landings"),
    switchRow<&PilotRecord::avoidance, &AVOIDANCE_TABLE>("avoidance"),
    switchRow<&PilotRecord::wind, &WIND_TABLE>("wind"),
    switchRow<&PilotRecord::visibility, &VISIBILITY_TABLE>("visibility"),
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

} // namespace field_access

// Every editable field: the pilot's own, the pilot's medals, then wingmen A to D (name, rank,
// face, medals).
inline constexpr auto PILOT_FIELDS_TABLE = field_access::joinRows(
    field_access::joinRows(field_access::OWN_PILOT_ROWS, field_access::pilotMedalRows(field_access::medalSequence)),
    field_access::joinRows(
        field_access::joinRows(field_access::wingmanRows<0>(field_access::medalSequence),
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

// The reason a value is refused; none when it is taken.
using Refusal = std::optional<std::string>;

// The row of a key, matched exactly; none for a key in no row.
const FieldRow* findField(std::string_view key);
// Every key, in table order.
std::vector<std::string_view> fieldKeys();

// A field's value as text: the characters of a name, the decimal number, or the label.
std::string fieldText(const FieldRow& row, const PilotRecord& pilot, const WingmanTable& wingmen);
// A number field's value; none for a text or label field.
std::optional<long> fieldNumber(const FieldRow& row, const PilotRecord& pilot, const WingmanTable& wingmen);

// The label of the table that the typed text names, ignoring case, the blanks around it and the
// width of runs of blanks inside it; none when it names no label.
std::optional<std::string_view> matchLabel(CodeTable table, std::string_view typed);

// Why typed text cannot become the field's value (a number outside the file's range, a text too
// long or holding a byte that ends a name, a word that is no label). A text equal to the field's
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

} // namespace varnok
