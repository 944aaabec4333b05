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

} // namespace varnok
