#include "roster/slot_codec.h"

#include <span>
#include <string>

#include "roster/code_tables.h"

namespace varnok {
namespace {

using Bytes = std::span<std::uint8_t>;
using ConstBytes = std::span<const std::uint8_t>;

// The record type and field type of a pointer to a member.
template <typename T>
struct MemberOf;
template <typename R, typename F>
struct MemberOf<F R::*> {
    using Record = R;
};

// One field of a slot or of a wingman entry: where it lies, and how its bytes and its member of
// Record turn into each other. Each direction sees only the field's own bytes.
template <typename Record>
struct SlotField {
    int offset;
    int size;
    void (*decode)(ConstBytes bytes, Record& record);
    void (*encode)(const Record& record, Bytes bytes);
    bool (*same)(const Record& a, const Record& b);
};

template <auto member, typename Record>
bool sameMember(const Record& a, const Record& b) {
    return a.*member == b.*member;
}

// A name is read up to its 0 byte, never past the most characters its room allows.
template <std::size_t N>
void decodeName(ConstBytes bytes, std::size_t most, NameArray<N>& name) {
    std::string text;
    for (std::size_t i = 0; i < most && bytes[i] != 0; ++i)
        text += static_cast<char>(bytes[i]);
    storeName(name, text, most);
}

// Writes a name's characters (never more than its room allows) and one 0 byte; the rest of the
// room keeps whatever it held.
template <std::size_t N>
void encodeName(const NameArray<N>& name, std::size_t most, Bytes bytes) {
    const std::string text = nameText(name).substr(0, most);
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(text[i]);
    bytes[text.size()] = 0;
}

std::uint16_t decodeWord(ConstBytes bytes) { return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)); }

void encodeWord(std::uint16_t word, Bytes bytes) {
    bytes[0] = static_cast<std::uint8_t>(word & BYTE_MAX);
    bytes[1] = static_cast<std::uint8_t>(word >> 8);
}

// A number the file holds in one byte; one it cannot hold is left as the file has it.
void encodeSmallNumber(long value, std::uint8_t& byte) {
    if (value >= 0 && value <= BYTE_MAX)
        byte = static_cast<std::uint8_t>(value);
}

template <auto member, std::size_t most>
constexpr auto nameField(int offset) {
    using Record = typename MemberOf<decltype(member)>::Record;
    return SlotField<Record>{
        .offset = offset,
        .size = static_cast<int>(most) + 1,
        .decode = [](ConstBytes bytes, Record& record) { decodeName(bytes, most, record.*member); },
        .encode = [](const Record& record, Bytes bytes) { encodeName(record.*member, most, bytes); },
        .same = sameMember<member, Record>};
}

template <auto member>
constexpr auto wordField(int offset) {
    using Record = typename MemberOf<decltype(member)>::Record;
    return SlotField<Record>{.offset = offset,
                             .size = 2,
                             .decode = [](ConstBytes bytes, Record& record) { record.*member = decodeWord(bytes); },
                             .encode = [](const Record& record, Bytes bytes) { encodeWord(record.*member, bytes); },
                             .same = sameMember<member, Record>};
}

template <auto member>
constexpr auto byteField(int offset) {
    using Record = typename MemberOf<decltype(member)>::Record;
    return SlotField<Record>{
        .offset = offset,
        .size = 1,
        .decode = [](ConstBytes bytes, Record& record) { record.*member = bytes[0]; },
        .encode = [](const Record& record, Bytes bytes) { encodeSmallNumber(record.*member, bytes[0]); },
        .same = sameMember<member, Record>};
}

// A code of a table: loaded as its label; saved as the last row matching the label exactly, or
// not at all when none does.
template <auto member, const CodeTable* table>
constexpr auto labelField(int offset) {
    using Record = typename MemberOf<decltype(member)>::Record;
    return SlotField<Record>{
        .offset = offset,
        .size = 1,
        .decode = [](ConstBytes bytes, Record& record) { record.*member = decodeLabel(*table, bytes[0]); },
        .encode = [](const Record& record, Bytes bytes) {
            if (auto code = encodeLabel(*table, record.*member))
                bytes[0] = *code;
        },
        .same = sameMember<member, Record>};
}

template <auto member>
constexpr auto medalsField(int offset) {
    using Record = typename MemberOf<decltype(member)>::Record;
    return SlotField<Record>{.offset = offset,
                             .size = static_cast<int>(MEDAL_COUNT),
                             .decode =
                                 [](ConstBytes bytes, Record& record) {
                                     for (std::size_t i = 0; i < MEDAL_COUNT; ++i)
                                         (record.*member)[i] = bytes[i];
                                 },
                             .encode =
                                 [](const Record& record, Bytes bytes) {
                                     for (std::size_t i = 0; i < MEDAL_COUNT; ++i)
                                         encodeSmallNumber((record.*member)[i], bytes[i]);
                                 },
                             .same = sameMember<member, Record>};
}

// Missions and campaigns share one unsigned word: campaigns x 100 + missions. A sum the word
// cannot hold leaves it as it is.
constexpr SlotField<PilotRecord> missionWordField(int offset) {
    return {.offset = offset,
            .size = 2,
            .decode =
                [](ConstBytes bytes, PilotRecord& pilot) {
                    const std::uint16_t word = decodeWord(bytes);
                    pilot.missions = static_cast<std::int16_t>(word % MISSIONS_PER_CAMPAIGN_WORD);
                    pilot.campaigns = static_cast<std::int16_t>(word / MISSIONS_PER_CAMPAIGN_WORD);
                },
            .encode =
                [](const PilotRecord& pilot, Bytes bytes) {
                    const long word =
                        static_cast<long>(pilot.campaigns) * MISSIONS_PER_CAMPAIGN_WORD + pilot.missions;
                    if (word >= 0 && word <= WORD_MAX)
                        encodeWord(static_cast<std::uint16_t>(word), bytes);
                },
            .same = [](const PilotRecord& a, const PilotRecord& b) {
                return a.missions == b.missions && a.campaigns == b.campaigns;
            }};
}

// The phoenix count is stored negated in the field's first byte; a count of 0 clears all four.
constexpr SlotField<PilotRecord> phoenixField(int offset) {
    return {.offset = offset,
            .size = PHOENIX_FIELD_SIZE,
            .decode = [](ConstBytes bytes,
                         PilotRecord& pilot) { pilot.phoenixes = bytes[0] == 0 ? 0 : BYTE_VALUES - bytes[0]; },
            .encode =
                [](const PilotRecord& pilot, Bytes bytes) {
                    if (pilot.phoenixes == 0)
                        std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
                    else if (pilot.phoenixes > 0 && pilot.phoenixes <= BYTE_MAX)
                        bytes[0] = static_cast<std::uint8_t>(BYTE_VALUES - pilot.phoenixes);
                },
            .same = sameMember<&PilotRecord::phoenixes, PilotRecord>};
}

constexpr std::array<SlotField<PilotRecord>, 20> PILOT_FIELDS = {
    nameField<&PilotRecord::name, PILOT_NAME_MAX>(NAME_OFFSET),
    nameField<&PilotRecord::squadronName, SQUADRON_NAME_MAX>(SQUADRON_NAME_OFFSET),
    wordField<&PilotRecord::bestScore>(BEST_SCORE_OFFSET),
    wordField<&PilotRecord::lastScore>(LAST_SCORE_OFFSET),
    wordField<&PilotRecord::totalScore>(TOTAL_SCORE_OFFSET),
    labelField<&PilotRecord::rank, &RANK_TABLE>(RANK_OFFSET),
    medalsField<&PilotRecord::medals>(MEDALS_OFFSET),
    labelField<&PilotRecord::insignia, &INSIGNIA_TABLE>(INSIGNIA_OFFSET),
    labelField<&PilotRecord::flightConfig, &FLIGHT_CONFIG_TABLE>(FLIGHT_CONFIG_OFFSET),
    labelField<&PilotRecord::status, &STATUS_TABLE>(STATUS_OFFSET),
    labelField<&PilotRecord::area, &AREA_TABLE>(AREA_OFFSET),
    missionWordField(MISSION_WORD_OFFSET),
    phoenixField(PHOENIX_OFFSET),
    labelField<&PilotRecord::cpgControls, &CPG_TABLE>(CPG_OFFSET),
    labelField<&PilotRecord::enemyQuality, &ENEMY_QUALITY_TABLE>(ENEMY_QUALITY_OFFSET),
    byteField<&PilotRecord::flightControl>(FLIGHT_CONTROL_OFFSET),
    byteField<&PilotRecord::landings>(LANDINGS_OFFSET),
    byteField<&PilotRecord::avoidance>(AVOIDANCE_OFFSET),
    byteField<&PilotRecord::wind>(WIND_OFFSET),
    byteField<&PilotRecord::visibility>(VISIBILITY_OFFSET),
};

// Offsets from the start of a wingman entry.
constexpr std::array<SlotField<WingmanRecord>, 4> WINGMAN_FIELDS = {
    nameField<&WingmanRecord::name, WINGMAN_NAME_MAX>(WINGMAN_NAME_OFFSET),
    medalsField<&WingmanRecord::medals>(WINGMAN_MEDALS_OFFSET),
    labelField<&WingmanRecord::rank, &RANK_TABLE>(WINGMAN_RANK_OFFSET),
    labelField<&WingmanRecord::face, &FACE_TABLE>(WINGMAN_FACE_OFFSET),
};

constexpr int wingmanOffset(std::size_t w) { return WINGMEN_OFFSET + WINGMAN_ENTRY_SIZE * static_cast<int>(w); }

// Every field must lie inside the image, or the table is wrong.
constexpr bool fieldsFit() {
    for (const auto& field : PILOT_FIELDS)
        if (field.offset + field.size > SLOT_OWNED_SIZE)
            return false;
    for (const auto& field : WINGMAN_FIELDS)
        if (wingmanOffset(WINGMAN_COUNT - 1) + field.offset + field.size > SLOT_OWNED_SIZE)
            return false;
    return true;
}
static_assert(fieldsFit());

template <typename Image>
auto fieldBytes(Image& image, int start, int size) {
    return std::span(image).subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(size));
}

} // namespace

void decodeSlot(const SlotImage& image, PilotRecord& pilot, WingmanTable& wingmen) {
    for (const auto& field : PILOT_FIELDS)
        field.decode(fieldBytes(image, field.offset, field.size), pilot);
    for (std::size_t w = 0; w < WINGMAN_COUNT; ++w)
        for (const auto& field : WINGMAN_FIELDS)
            field.decode(fieldBytes(image, wingmanOffset(w) + field.offset, field.size), wingmen[w]);
}

void encodeSlot(const PilotRecord& pilot, const WingmanTable& wingmen, SlotImage& image) {
    for (const auto& field : PILOT_FIELDS)
        field.encode(pilot, fieldBytes(image, field.offset, field.size));
    for (std::size_t w = 0; w < WINGMAN_COUNT; ++w)
        for (const auto& field : WINGMAN_FIELDS)
            field.encode(wingmen[w], fieldBytes(image, wingmanOffset(w) + field.offset, field.size));
}

void encodeChangedFields(const SlotRecords& before, const SlotRecords& after, SlotImage& image) {
    for (const auto& field : PILOT_FIELDS)
        if (!field.same(before.pilot, after.pilot))
            field.encode(after.pilot, fieldBytes(image, field.offset, field.size));
    for (std::size_t w = 0; w < WINGMAN_COUNT; ++w)
        for (const auto& field : WINGMAN_FIELDS)
            if (!field.same(before.wingmen[w], after.wingmen[w]))
                field.encode(after.wingmen[w], fieldBytes(image, wingmanOffset(w) + field.offset, field.size));
}

} // namespace varnok
