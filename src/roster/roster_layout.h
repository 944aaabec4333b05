#pragma once
// Where every field of a pilot slot lies in "roster.dat". Bytes not named here are the
// simulation's own and are never written.
#include <cstdint>

namespace varnok {

constexpr int SLOT_SIZE = 290;
constexpr int SLOT_COUNT = 6;
constexpr int WINGMAN_ENTRY_SIZE = 41;

// Offsets from the start of a slot.
constexpr int NAME_OFFSET = 0;
constexpr int NAME_ROOM = 36;
constexpr int MEDALS_OFFSET = 36;
constexpr int SQUADRON_NAME_OFFSET = 52;
constexpr int INSIGNIA_OFFSET = 83;
constexpr int RANK_OFFSET = 84;
constexpr int STATUS_OFFSET = 86;
constexpr int ENEMY_QUALITY_OFFSET = 93;
constexpr int FLIGHT_CONTROL_OFFSET = 94;
constexpr int CPG_OFFSET = 95;
constexpr int LANDINGS_OFFSET = 96;
constexpr int AVOIDANCE_OFFSET = 97;
constexpr int WIND_OFFSET = 98;
constexpr int VISIBILITY_OFFSET = 99;
constexpr int AREA_OFFSET = 100;
constexpr int FLIGHT_CONFIG_OFFSET = 101;
constexpr int BEST_SCORE_OFFSET = 102;
constexpr int LAST_SCORE_OFFSET = 106;
constexpr int MISSION_WORD_OFFSET = 110;
constexpr int TOTAL_SCORE_OFFSET = 114;
// The scores and the mission word are 16-bit numbers, low byte first.
constexpr int WORD_SIZE = 2;
constexpr int WINGMEN_OFFSET = 126;
// The phoenix count lives inside wingman entry 1, in bytes the wingman fields never touch.
constexpr int PHOENIX_OFFSET = 204;
constexpr int PHOENIX_FIELD_SIZE = 4;

// Offsets from the start of a wingman entry.
constexpr int WINGMAN_NAME_OFFSET = 0;
constexpr int WINGMAN_MEDALS_OFFSET = 26;
constexpr int WINGMAN_RANK_OFFSET = 34;
constexpr int WINGMAN_FACE_OFFSET = 36;

// The last byte of a slot the editor reads or writes: the fourth wingman's face code.
constexpr int LAST_FIELD_OFFSET = WINGMEN_OFFSET + 3 * WINGMAN_ENTRY_SIZE + WINGMAN_FACE_OFFSET;
// How many bytes from a slot's start the editor reads as one image.
constexpr int SLOT_OWNED_SIZE = LAST_FIELD_OFFSET + 1;

// The most a one-byte number or a 16-bit word of the file can hold.
constexpr int BYTE_MAX = 255;
constexpr int BYTE_VALUES = 256;
constexpr long WORD_MAX = 0xFFFF;

// Missions and campaigns share one word: campaigns x 100 + missions.
constexpr int MISSIONS_PER_CAMPAIGN_WORD = 100;

constexpr long slotStart(int slot) { return static_cast<long>(slot) * SLOT_SIZE; }
// Where wingman entry `wingman` (0 to 3) begins, from the start of its slot.
constexpr int wingmanOffset(int wingman) { return WINGMEN_OFFSET + WINGMAN_ENTRY_SIZE * wingman; }
constexpr long wingmanStart(int slot, int wingman) { return slotStart(slot) + wingmanOffset(wingman); }

}  // namespace varnok
