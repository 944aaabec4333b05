// Feeds arbitrary slot bytes to the slot codec: decoding must never fail, a save of what was loaded
// must load the same again and change nothing when repeated, and no save may touch a byte the
// editor does not own. The owned bytes are worked out from the layout, apart from the rows of the
// field catalogue that drive the codec, so that a wrong row there shows up.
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

// The bytes the layout gives the editor's fields, apart from the codec's rows.
constexpr ByteOwners OWNED = fieldsOverEachByte();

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Shorter inputs are the start of a slot whose other bytes are 0.
    SlotImage image{};
    std::memcpy(image.data(), data, size < image.size() ? size : image.size());

    const Decoded loaded = decoded(image);
    SlotImage saved = image;
    encodeSlot(loaded.pilot, loaded.wingmen, saved);
    for (std::size_t i = 0; i < saved.size(); ++i)
        require(OWNED[i] > 0 || saved[i] == image[i], "a save changed a byte the editor does not own");
    require(decoded(saved) == loaded, "a save of what was loaded loads differently");

    SlotImage savedAgain = saved;
    encodeSlot(loaded.pilot, loaded.wingmen, savedAgain);
    require(savedAgain == saved, "a second save of the same records changed the slot again");
    return 0;
}
