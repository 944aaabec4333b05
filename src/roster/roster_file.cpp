#include "roster/roster_file.h"

#include <cerrno>
#include <fcntl.h>
#include <span>
#include <optional>
#include <vector>

#include "base/checked_file.h"
#include "base/file_probes.h"
#include "base/failure.h"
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

// Writes bytes over the whole roster and flushes it; a write or flush that fails puts the roster's
// former bytes back first, and its failure says whether that worked.
void writeWholeOrPutBack(const CheckedFile& file, std::span<const std::uint8_t> bytes,
                         std::span<const std::uint8_t> former) {
    try {
        writeAt(file, 0, bytes);
        syncFile(file);
    } catch (const IoFailure& failure) {
        const bool putBack = tryWriteAt(file, 0, former) && trySyncFile(file);
        throw IoFailure(failure.code, failure.what() + std::string(putBack ? "; the roster was put back as it was"
                                                                              : "; the roster could not be put back: " +
                                                                                    rosterBackupPath(file.path).filename().string() +
                                                                                    " holds it as it was before this restore"));
    }
}

void writeSlot(CheckedFile& file, int slot, const SlotImage& image) {
    writeAt(file, slotStart(slot), image);
    syncFile(file);
    closeFile(file);
}

} // namespace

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
    CheckedFile file = openRoster(folder);
    lockFile(file, FileLock::exclusive);
    SlotImage image = readSlotToWrite(file, slot);
    encodeSlot(pilot, wingmen, image);
    writeSlot(file, slot, image);
}

SaveResult writePilotGuarded(const GameFolder& folder, int slot, const PilotRecord& pilot, const WingmanTable& wingmen,
                             SaveGuard& guard, ChangedSlot changed, InterruptSource& interrupts,
                             BackupChoice backup, std::chrono::milliseconds lockPatience) {
    std::string notice;
    CheckedFile file = openRegularFileToWrite(rosterPath(folder));
    // The edits are still on the screen: a roster held too long by another program is no reason
    // to stop and lose them. The player may still give the wait up with Ctrl-C, as everywhere.
    if (!tryLockFile(file, FileLock::exclusive, interrupts, lockPatience)) {
        closeFile(file);
        return {.outcome = SaveOutcome::locked, .backupFault = {}, .backupNotice = {}};
    }
    if (!guard.backupMade && backup == BackupChoice::required) {
        const BackupMade made = replaceRosterBackup(folder, file);
        if (made.fault) {
            closeFile(file);
            return {.outcome = SaveOutcome::backupFailed, .backupFault = *made.fault, .backupNotice = {}};
        }
        guard.backupMade = true;
        notice = made.notice.value_or("");
    }
    SlotImage image = readSlotToWrite(file, slot);
    if (changed == ChangedSlot::keep && image != guard.slotOnDisk) {
        closeFile(file);
        return {.outcome = SaveOutcome::changedOnDisk, .backupFault = {}, .backupNotice = notice};
    }
    encodeSlot(pilot, wingmen, image);
    writeSlot(file, slot, image);
    guard.slotOnDisk = image;
    return {.outcome = SaveOutcome::saved, .backupFault = {}, .backupNotice = notice};
}

RestoreResult restoreRosterBackup(const GameFolder& folder, int generation, std::chrono::milliseconds lockPatience) {
    const std::filesystem::path backupPath = rosterBackupPath(folder, generation);
    // A pipe put in a backup's place would hold the restore until something wrote into it.
    FileOpenAttempt backup = tryOpenRegularFile(backupPath, O_RDONLY);
    if (!backup.file && (backup.error == 0 || backup.error == ENOENT || backup.error == EISDIR || backup.error == ELOOP))
        return {.outcome = RestoreOutcome::noBackup, .backupFault = {}, .backupNotice = {},
                .standing = entryKindWords(backupPath)};
    if (!backup.file) {
        errno = backup.error;
        failWithErrno("open", backupPath.string());
    }
    CheckedFile file = openRegularFileToWrite(rosterPath(folder));
    if (!tryLockFile(file, FileLock::exclusive, lockPatience))
        return {.outcome = RestoreOutcome::locked, .backupFault = {}, .backupNotice = {}, .standing = {}};
    // Sizes first: a backup of another size is never read, however large it is.
    const long size = fileSize(file);
    if (fileSize(*backup.file) != size)
        return {.outcome = RestoreOutcome::otherSize, .backupFault = {}, .backupNotice = {}, .standing = {}};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    readAt(*backup.file, 0, bytes);
    closeFile(*backup.file);
    std::vector<std::uint8_t> current(bytes.size());
    readAt(file, 0, current);
    if (current == bytes)
        return {.outcome = RestoreOutcome::alreadyInPlace, .backupFault = {}, .backupNotice = {}, .standing = {}};
    const BackupMade made = replaceRosterBackup(folder, file);
    if (made.fault)
        return {.outcome = RestoreOutcome::backupFailed, .backupFault = *made.fault, .backupNotice = {}, .standing = {}};
    writeWholeOrPutBack(file, bytes, current);
    closeFile(file);
    return {.outcome = RestoreOutcome::restored, .backupFault = {}, .backupNotice = made.notice.value_or(""),
            .standing = {}};
}

} // namespace varnok
