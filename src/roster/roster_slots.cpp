#include "roster/roster_slots.h"

#include <fcntl.h>

#include <optional>

#include "base/failure.h"
#include "roster/roster_backup.h"

namespace varnok {
namespace {

constexpr std::size_t ROSTER_SLOTS_SIZE = static_cast<std::size_t>(SLOT_COUNT) * SLOT_SIZE;

std::vector<std::uint8_t> readSlotsOnce(const CheckedFile& file) {
    std::vector<std::uint8_t> bytes(ROSTER_SLOTS_SIZE);
    bytes.resize(readUpTo(file, 0, bytes));
    return bytes;
}

// The bytes of slot (0 to 5) the editor owns; a roster too short to hold them is READ_PAST_END.
SlotImage slotImageOf(const RosterBytes& roster, int slot) {
    SlotImage image{};
    const auto start = static_cast<std::size_t>(slotStart(slot));
    if (roster.bytes.size() < start + image.size())
        failIo(READ_PAST_END, roster.path + " ends before the end of slot " + std::to_string(slot + 1));
    std::copy_n(roster.bytes.begin() + static_cast<long>(start), image.size(), image.begin());
    return image;
}

SlotImages slotImagesOf(const RosterBytes& roster) {
    SlotImages images{};
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        images[static_cast<std::size_t>(slot)] = slotImageOf(roster, slot);
    return images;
}

// "slot 2", "slots 1 and 2", "slots 1, 2 and 3", of slots numbered from 0.
std::string slotsNamed(const std::vector<int>& slots) {
    std::string named = slots.size() == 1 ? "slot " : "slots ";
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (i > 0)
            named += i + 1 == slots.size() ? " and " : ", ";
        named += std::to_string(slots[i] + 1);
    }
    return named;
}

// Writes the slots' bytes as they were read back over those of tried; whether all of it reached the disk.
bool putBack(const CheckedFile& file, const SlotImages& before, const std::vector<int>& tried) {
    bool whole = true;
    for (int slot : tried)
        whole = tryWriteAt(file, slotStart(slot), before[static_cast<std::size_t>(slot)]) && whole;
    return trySyncFile(file) && whole;
}

// What the failure of a write of several slots adds to its line: what had been written, and
// whether the roster is as it was again.
std::string afterFailedWrite(const std::vector<int>& written, bool putBackWhole, const std::string& backupMade) {
    if (putBackWhole)
        return written.empty() ? "; the roster is as it was"
                               : "; " + slotsNamed(written) + " had been written and " +
                                     (written.size() == 1 ? "was" : "were") + " put back: the roster is as it was";
    return "; " + (written.empty() ? std::string("the slot being written") : slotsNamed(written) + " had been written and") +
           " could not be put back: " + backupMade;
}

// Writes each changed slot in one write and flushes the file once. A write or flush that fails
// puts back the bytes read under the lock, so that a failed command leaves no half of itself.
void writeSlots(const CheckedFile& file, const SlotImages& before, const SlotChanges& changes,
                const std::string& backupMade) {
    std::vector<int> tried;
    std::vector<int> written;
    try {
        for (const auto& [slot, image] : changes) {
            tried.push_back(slot);
            writeAt(file, slotStart(slot), image);
            written.push_back(slot);
        }
        syncFile(file);
    } catch (const IoFailure& failure) {
        throw IoFailure(failure.code, failure.what() + afterFailedWrite(written, putBack(file, before, tried), backupMade));
    }
}

} // namespace

RosterBytes readRosterBytes(const std::filesystem::path& path, std::chrono::milliseconds lockPatience) {
    CheckedFile file = openRegularFileToRead(path);
    RosterBytes roster{file.path, std::vector<std::uint8_t>(ROSTER_SLOTS_SIZE)};
    // A command has no player to stop it but by a signal, which ends it by itself.
    NoInterrupts none;
    roster.bytes.resize(readShared(file, 0, roster.bytes, none, lockPatience));
    closeFile(file);
    return roster;
}

StoredNames storedNamesOf(const RosterBytes& roster) {
    StoredNames names;
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        std::string& name = names[static_cast<std::size_t>(slot)];
        for (long at = slotStart(slot) + NAME_OFFSET; at < slotStart(slot) + NAME_OFFSET + NAME_ROOM; ++at) {
            if (static_cast<std::size_t>(at) >= roster.bytes.size())
                failIo(READ_PAST_END, roster.path + " ends before byte " + std::to_string(at));
            const std::uint8_t byte = roster.bytes[static_cast<std::size_t>(at)];
            name += static_cast<char>(byte);
            if (byte == 0)
                break;
        }
    }
    return names;
}

SlotRecords slotRecordsOf(const RosterBytes& roster, int slot) {
    SlotRecords records;
    decodeSlot(slotImageOf(roster, slot), records.pilot, records.wingmen);
    return records;
}

SlotsWritten writeChangedSlots(const GameFolder& folder, const std::function<SlotChanges(const SlotImages&)>& change,
                               BackupChoice backup, std::chrono::milliseconds lockPatience) {
    CheckedFile file = openRegularFileToWrite(rosterPath(folder));
    if (!tryLockFile(file, FileLock::exclusive, lockPatience))
        return {.outcome = SlotsOutcome::locked, .backupFault = {}, .backupNotice = {}};
    SlotImages images = slotImagesOf(RosterBytes{file.path, readSlotsOnce(file)});
    SlotChanges changes = change(images);
    if (changes.empty()) {
        closeFile(file);
        return {.outcome = SlotsOutcome::unchanged, .backupFault = {}, .backupNotice = {}};
    }
    SlotsWritten written{.outcome = SlotsOutcome::written, .backupFault = {}, .backupNotice = {}};
    std::string backupMade = "no backup was made for this write";
    if (backup == BackupChoice::required) {
        const BackupMade made = replaceRosterBackup(folder, file);
        if (made.fault)
            return {.outcome = SlotsOutcome::backupFailed, .backupFault = *made.fault, .backupNotice = {}};
        written.backupNotice = made.notice.value_or("");
        backupMade = rosterBackupPath(file.path).filename().string() + " holds the roster as it was before this write";
        // The simulation writes without a lock: what is written rests on the bytes as they are
        // now, after the backup, not as they were before it.
        images = slotImagesOf(RosterBytes{file.path, readSlotsOnce(file)});
        changes = change(images);
    }
    writeSlots(file, images, changes, backupMade);
    closeFile(file);
    if (changes.empty())
        written.outcome = SlotsOutcome::unchanged;
    return written;
}

} // namespace varnok
