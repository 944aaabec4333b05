#pragma once
// The pure codec between a pilot slot's bytes and the records: one table of fields drives both
// directions, so a load and a save cannot disagree on where a field lies or how it is coded.
#include <array>
#include <cstdint>

#include "roster/records.h"
#include "roster/roster_layout.h"

namespace varnok {

// The bytes of one slot from its first byte through the last byte the editor owns (the fourth
// wingman's face code); the slot's last four bytes are the simulation's alone and are never read.
using SlotImage = std::array<std::uint8_t, SLOT_OWNED_SIZE>;

// Decodes every field the editor knows from image into pilot and wingmen.
void decodeSlot(const SlotImage& image, PilotRecord& pilot, WingmanTable& wingmen);

// Encodes pilot and wingmen into image, changing only the bytes of the fields the editor owns. A
// label that is no row of its table, or a number the file cannot hold, leaves its byte as it is;
// a name leaves the bytes of its room after its 0 byte as they are.
void encodeSlot(const PilotRecord& pilot, const WingmanTable& wingmen, SlotImage& image);

} // namespace varnok
