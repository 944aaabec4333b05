#pragma once
// All six slots of a roster at once, for the commands: read as the pilot list reads, and written
// as safely as the editor's save, under one exclusive lock from the read to the write.
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/checked_file.h"
#include "roster/game_folder.h"
#include "roster/locked_roster.h"
#include "roster/roster_backup.h"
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

// The six slot images of a roster; one too short to hold them is READ_PAST_END.
SlotImages slotImagesOf(const RosterBytes& roster);
// The roster with the changed slots' images in place of their bytes.
RosterBytes withSlotChanges(RosterBytes roster, const SlotChanges& changes);

// Under one exclusive lock on "roster.dat": reads the six slots and asks change for the slots it
// changes. When there are none, nothing is written and no backup is made (unchanged). Otherwise
// the backup replaces "roster.dat.bak" (unless skipped), the slots are read again and change asked
// again, so that what is written rests on the bytes read just before the write; each changed slot
// is written in one write and the file flushed once, put back should that fail. change may throw
// to refuse: nothing is written then. A lock held by another program past lockPatience leaves the
// roster untouched (locked), as does a backup that cannot be made (backupFailed). A roster that is
// no regular file is a failure before any backup; a close that fails after the write is a failure
// that says the change was written.
WriteResult writeChangedSlots(const GameFolder& folder, const std::function<SlotChanges(const SlotImages&)>& change,
                              BackupChoice backup, std::chrono::milliseconds lockPatience = LOCK_PATIENCE);

}  // namespace varnok
