#include "roster/roster_file.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <vector>

#include "base/checked_file.h"
#include "base/failure.h"
#include "roster/roster_backup.h"
#include "roster/roster_slots.h"
#include "roster/roster_transaction.h"
#include "roster/slot_codec.h"

namespace varnok {
namespace {

CheckedFile openRoster(const GameFolder& folder) { return openCheckedFile(rosterPath(folder), O_RDWR); }

// The bytes of the first NAME_ROOM bytes of every slot: from the file's start to the last room's end.
constexpr long NAME_ROOMS_SIZE = slotStart(SLOT_COUNT - 1) + NAME_ROOM;

}  // namespace

StoredNames listPilotNames(const GameFolder& folder, InterruptSource& interrupts,
                           std::chrono::milliseconds lockPatience) {
    CheckedFile file = openRoster(folder);
    RosterBytes roster{file.path, {}};
    roster.bytes.resize(NAME_ROOMS_SIZE);
    roster.bytes.resize(readShared(file, 0, roster.bytes, interrupts, lockPatience));
    closeFile(file);
    return storedNamesOf(roster);
}

SlotImage loadPilot(const GameFolder& folder, int slot, PilotRecord& pilot, WingmanTable& wingmen,
                    InterruptSource& interrupts, std::chrono::milliseconds lockPatience) {
    CheckedFile file = openRoster(folder);
    SlotImage image{};
    if (const std::size_t got = readShared(file, slotStart(slot), image, interrupts, lockPatience); got < image.size())
        failReadPastEnd(file, slotStart(slot), got);
    closeFile(file);
    decodeSlot(image, pilot, wingmen);
    return image;
}

namespace {

// The editor's records written into a slot's bytes as found: the bytes it does not own stay.
std::function<SlotImage(const SlotImage&)> encodedInto(const PilotRecord& pilot, const WingmanTable& wingmen) {
    return [&pilot, &wingmen](const SlotImage& found) {
        SlotImage image = found;
        encodeSlot(pilot, wingmen, image);
        return image;
    };
}

}  // namespace

void writePilot(const GameFolder& folder, int slot, const PilotRecord& pilot, const WingmanTable& wingmen) {
    NoInterrupts none;
    RosterTransaction write = beginRosterWrite(folder, none, LOCK_PATIENCE, BackupChoice::skipped);
    addSlotUpdate(write, {.slot = slot, .change = encodedInto(pilot, wingmen), .expected = {}});
    const SaveWrite written = commitSave(write);
    if (written.outcome == SaveOutcome::locked)
        failIo(EWOULDBLOCK, rosterPath(folder).string() + " is locked by another program");
    if (written.closeFailure)
        throw *written.closeFailure;
}

SaveWrite writePilotGuarded(const GameFolder& folder, int slot, const PilotRecord& pilot, const WingmanTable& wingmen,
                            SaveGuard& guard, ChangedSlot changed, InterruptSource& interrupts, BackupChoice backup,
                            std::chrono::milliseconds lockPatience) {
    // The edits are still on the screen: a roster held too long by another program is no reason
    // to stop and lose them. The player may still give the wait up with Ctrl-C, as everywhere.
    RosterTransaction write =
        beginRosterWrite(folder, interrupts, lockPatience, guard.backupMade ? BackupChoice::skipped : backup);
    addSlotUpdate(write, {.slot = slot,
                          .change = encodedInto(pilot, wingmen),
                          .expected = changed == ChangedSlot::keep ? std::optional(guard.slotOnDisk) : std::nullopt});
    SaveWrite saved = commitSave(write);
    switch (saved.outcome) {
    case SaveOutcome::written:
        guard.slotOnDisk = saved.slot;
        guard.backupMade = guard.backupMade || backup == BackupChoice::required;
        break;
    case SaveOutcome::changedOnDisk:
        guard.slotFound = saved.slot;
        guard.backupMade = guard.backupMade || backup == BackupChoice::required;
        break;
    case SaveOutcome::locked:
    case SaveOutcome::backupFailed: break;
    }
    return saved;
}

}  // namespace varnok
