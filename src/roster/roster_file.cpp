#include "roster/roster_file.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <vector>

#include "base/checked_file.h"
#include "base/failure.h"
#include "roster/locked_roster.h"
#include "roster/roster_backup.h"
#include "roster/roster_slots.h"
#include "roster/slot_codec.h"

namespace varnok {
namespace {

CheckedFile openRoster(const GameFolder& folder) { return openCheckedFile(rosterPath(folder), O_RDWR); }

// The bytes of the first NAME_ROOM bytes of every slot: from the file's start to the last room's end.
constexpr long NAME_ROOMS_SIZE = slotStart(SLOT_COUNT - 1) + NAME_ROOM;

// The slot's bytes as a save starts from them. Writing past the end would grow the simulation's
// file; a slot cut short is not written at all.
SlotImage readSlotToWrite(const CheckedFile& file, int slot) {
    SlotImage image{};
    if (readUpTo(file, slotStart(slot), image) < image.size())
        failIo(WRITE_INCOMPLETE, file.path + " is too short to hold slot " + std::to_string(slot + 1));
    return image;
}

void writeSlotFlushed(const CheckedFile& file, int slot, const SlotImage& image) {
    writeFileAt(file, slotStart(slot), image);
    syncFile(file);
}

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

void writePilot(const GameFolder& folder, int slot, const PilotRecord& pilot, const WingmanTable& wingmen) {
    NoInterrupts none;
    std::optional<LockedRoster> roster = lockRosterToWrite(rosterPath(folder), none, LOCK_PATIENCE);
    if (!roster)
        failIo(EWOULDBLOCK, rosterPath(folder).string() + " is locked by another program");
    SlotImage image = readSlotToWrite(roster->file, slot);
    encodeSlot(pilot, wingmen, image);
    writeSlotFlushed(roster->file, slot, image);
    closeRoster(*roster);
}

WriteResult writePilotGuarded(const GameFolder& folder, int slot, const PilotRecord& pilot, const WingmanTable& wingmen,
                              SaveGuard& guard, ChangedSlot changed, InterruptSource& interrupts, BackupChoice backup,
                              std::chrono::milliseconds lockPatience) {
    // The edits are still on the screen: a roster held too long by another program is no reason
    // to stop and lose them. The player may still give the wait up with Ctrl-C, as everywhere.
    std::optional<LockedRoster> roster = lockRosterToWrite(rosterPath(folder), interrupts, lockPatience);
    if (!roster)
        return resultOf(WriteOutcome::locked);
    std::string notice;
    if (!guard.backupMade) {
        const BackupMade made = backUpOnce(folder, *roster, backup);
        if (made.fault) {
            closeRoster(*roster);
            return backupFailedFor(*made.fault);
        }
        guard.backupMade = backup == BackupChoice::required;
        notice = made.notice.value_or("");
    }
    SlotImage image = readSlotToWrite(roster->file, slot);
    if (changed == ChangedSlot::keep && image != guard.slotOnDisk) {
        guard.slotFound = image;
        closeRoster(*roster);
        WriteResult leftAlone = resultOf(WriteOutcome::changedOnDisk);
        leftAlone.backupNotice = notice;
        return leftAlone;
    }
    encodeSlot(pilot, wingmen, image);
    writeSlotFlushed(roster->file, slot, image);
    guard.slotOnDisk = image;
    WriteResult written = resultOf(WriteOutcome::written);
    written.backupNotice = notice;
    written.closeFailure = closeWrittenRoster(*roster);
    return written;
}

}  // namespace varnok
