#pragma once
// All six slots of a roster at once, for the commands: read as the pilot list reads (a command's
// write is a roster transaction, roster_transaction.h).
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/checked_file.h"
#include "roster/game_folder.h"
#include "roster/slot_codec.h"

namespace varnok {

// The bytes of a roster's six slots as one read found them: SLOT_COUNT x SLOT_SIZE bytes, fewer
// when the file is shorter.
struct RosterBytes {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

// Reads the slots of the roster file at path, which must be a regular file. A writer's lock is
// waited for up to lockPatience; then the file is read without it, twice, until two reads agree.
RosterBytes readRosterBytes(const std::filesystem::path& path, std::chrono::milliseconds lockPatience = LOCK_PATIENCE);

// A stored pilot name as its room holds it: the bytes up to and including the first 0 byte, or
// the whole room when it holds none.
using StoredNames = std::array<std::string, SLOT_COUNT>;

// The six stored names of a roster; one that ends inside a name room is READ_PAST_END.
StoredNames storedNamesOf(const RosterBytes& roster);

// The pilot and wingmen of slot (0 to 5).
SlotRecords slotRecordsOf(const RosterBytes& roster, int slot);

// The six slot images of a roster.
using SlotImages = std::array<SlotImage, SLOT_COUNT>;
// New images for the slots a command changes, by slot (0 to 5).
using SlotChanges = std::map<int, SlotImage>;

// The bytes of slot (0 to 5), when the roster holds all of them.
std::optional<SlotImage> wholeSlotImage(const RosterBytes& roster, int slot);
// The six slot images of a roster; one too short to hold them is READ_PAST_END.
SlotImages slotImagesOf(const RosterBytes& roster);
// The roster with the changed slots' images in place of their bytes.
RosterBytes withSlotChanges(RosterBytes roster, const SlotChanges& changes);

}  // namespace varnok
