// Feeds arbitrary slot bytes to the slot codec: decoding must never fail, a save of what was loaded
// must load the same again and change nothing when repeated, and no save may touch a byte the
// editor does not own. The owned bytes are worked out here from the layout, apart from the codec's
// own table of fields, so that a wrong row there shows up.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "roster/records.h"
#include "roster/roster_layout.h"
#include "roster/slot_codec.h"

using namespace varnok;

namespace {

// For each byte of a slot image, whether the editor may write it.
using OwnedMask = std::array<bool, SLOT_OWNED_SIZE>;

constexpr void own(OwnedMask& mask, int offset, int size) {
    for (int i = offset; i < offset + size; ++i)
        mask[static_cast<std::size_t>(i)] = true;
}

// A name may fill its characters and the 0 byte after them; the rest of its room is not the editor's.
constexpr int nameBytes(std::size_t most) { return static_cast<int>(most) + 1; }

constexpr OwnedMask ownedBytes() {
    OwnedMask mask{};
    own(mask, NAME_OFFSET, nameBytes(PILOT_NAME_MAX));
    own(mask, MEDALS_OFFSET, static_cast<int>(MEDAL_COUNT));
    own(mask, SQUADRON_NAME_OFFSET, nameBytes(SQUADRON_NAME_MAX));
    for (int offset : {INSIGNIA_OFFSET, RANK_OFFSET, STATUS_OFFSET, ENEMY_QUALITY_OFFSET, FLIGHT_CONTROL_OFFSET,
                       CPG_OFFSET, LANDINGS_OFFSET, AVOIDANCE_OFFSET, WIND_OFFSET, VISIBILITY_OFFSET, AREA_OFFSET,
                       FLIGHT_CONFIG_OFFSET})
        own(mask, offset, 1);
    for (int offset : {BEST_SCORE_OFFSET, LAST_SCORE_OFFSET, MISSION_WORD_OFFSET, TOTAL_SCORE_OFFSET})
        own(mask, offset, 2);
    own(mask, PHOENIX_OFFSET, PHOENIX_FIELD_SIZE);
    for (int w = 0; w < static_cast<int>(WINGMAN_COUNT); ++w) {
        const int entry = WINGMEN_OFFSET + WINGMAN_ENTRY_SIZE * w;
        own(mask, entry + WINGMAN_NAME_OFFSET, nameBytes(WINGMAN_NAME_MAX));
        own(mask, entry + WINGMAN_MEDALS_OFFSET, static_cast<int>(MEDAL_COUNT));
        own(mask, entry + WINGMAN_RANK_OFFSET, 1);
        own(mask, entry + WINGMAN_FACE_OFFSET, 1);
    }
    return mask;
}

constexpr OwnedMask OWNED = ownedBytes();

void require(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "slot codec: %s\n", what);
    std::abort();
}

// A slot as the editor loads it.
struct Decoded {
    PilotRecord pilot{};
    WingmanTable wingmen{};
    bool operator==(const Decoded&) const = default;
};

Decoded decoded(const SlotImage& image) {
    Decoded records;
    decodeSlot(image, records.pilot, records.wingmen);
    return records;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Shorter inputs are the start of a slot whose other bytes are 0.
    SlotImage image{};
    std::memcpy(image.data(), data, size < image.size() ? size : image.size());

    const Decoded loaded = decoded(image);
    SlotImage saved = image;
    encodeSlot(loaded.pilot, loaded.wingmen, saved);
    for (std::size_t i = 0; i < saved.size(); ++i)
        require(OWNED[i] || saved[i] == image[i], "a save changed a byte the editor does not own");
    require(decoded(saved) == loaded, "a save of what was loaded loads differently");

    SlotImage savedAgain = saved;
    encodeSlot(loaded.pilot, loaded.wingmen, savedAgain);
    require(savedAgain == saved, "a second save of the same records changed the slot again");
    return 0;
}
