#pragma once
// The pure codec between a pilot slot's bytes and the records: the rows of the field catalogue say
// where each field lies and how it is coded, and drive both directions, so a load and a save
// cannot disagree on either.
#include <array>
#include <cstdint>

#include "roster/records.h"
#include "roster/roster_layout.h"

namespace varnok {

// The bytes of one slot from its first byte through the last byte the editor owns (the fourth
// wingman's face code); the slot's last four bytes are the simulation's alone and are never read.
using SlotImage = std::array<std::uint8_t, SLOT_OWNED_SIZE>;

// For each byte of a slot image, how many fields hold it.
using ByteOwners = std::array<int, SLOT_OWNED_SIZE>;

// The bytes the codec reads or writes, worked out from the layout alone: each byte of a field is
// held by that field, the mission word by both the missions and the campaigns, and a byte left
// alone by none. A name holds its characters and its 0 byte, not the rest of its room; the
// phoenix count all four of its bytes, since a count of 0 clears them.
constexpr ByteOwners fieldsOverEachByte() {
    ByteOwners owners{};
    auto hold = [&owners](int offset, int width) {
        for (int at = offset; at < offset + width; ++at)
            ++owners.at(static_cast<std::size_t>(at));
    };
    auto holdName = [&hold](int offset, std::size_t most) { hold(offset, static_cast<int>(most) + 1); };
    constexpr int MEDAL_BYTES = static_cast<int>(MEDAL_COUNT);
    holdName(NAME_OFFSET, PILOT_NAME_MAX);
    hold(MEDALS_OFFSET, MEDAL_BYTES);
    holdName(SQUADRON_NAME_OFFSET, SQUADRON_NAME_MAX);
    for (int offset :
         {INSIGNIA_OFFSET, RANK_OFFSET, STATUS_OFFSET, ENEMY_QUALITY_OFFSET, FLIGHT_CONTROL_OFFSET, CPG_OFFSET,
          LANDINGS_OFFSET, AVOIDANCE_OFFSET, WIND_OFFSET, VISIBILITY_OFFSET, AREA_OFFSET, FLIGHT_CONFIG_OFFSET})
        hold(offset, 1);
    for (int offset :
         {BEST_SCORE_OFFSET, LAST_SCORE_OFFSET, MISSION_WORD_OFFSET, MISSION_WORD_OFFSET, TOTAL_SCORE_OFFSET})
        hold(offset, WORD_SIZE);
    hold(PHOENIX_OFFSET, PHOENIX_FIELD_SIZE);
    for (int w = 0; w < static_cast<int>(WINGMAN_COUNT); ++w) {
        holdName(wingmanOffset(w) + WINGMAN_NAME_OFFSET, WINGMAN_NAME_MAX);
        hold(wingmanOffset(w) + WINGMAN_MEDALS_OFFSET, MEDAL_BYTES);
        hold(wingmanOffset(w) + WINGMAN_RANK_OFFSET, 1);
        hold(wingmanOffset(w) + WINGMAN_FACE_OFFSET, 1);
    }
    return owners;
}

// Decodes every field the editor knows from image into pilot and wingmen.
void decodeSlot(const SlotImage& image, PilotRecord& pilot, WingmanTable& wingmen);

// Encodes pilot and wingmen into image, changing only the bytes of the fields the editor owns. A
// label that is no row of its table, or a number the file cannot hold, leaves its byte as it is;
// a name leaves the bytes of its room after its 0 byte as they are.
void encodeSlot(const PilotRecord& pilot, const WingmanTable& wingmen, SlotImage& image);

// A pilot and its wingmen, as one slot holds them.
struct SlotRecords {
    PilotRecord pilot;
    WingmanTable wingmen;
    bool operator==(const SlotRecords&) const = default;
};

// Encodes into image only the fields whose value in after differs from before (what image decodes
// to): every other byte stays as it is, even where encoding the same value again would write
// other bytes (a code whose label another code shares, a name room's bytes after its 0 byte).
void encodeChangedFields(const SlotRecords& before, const SlotRecords& after, SlotImage& image);

}  // namespace varnok
