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

void writeSlots(const CheckedFile& file, const SlotChanges& changes) {
    for (const auto& [slot, image] : changes)
        writeAt(file, slotStart(slot), image);
    syncFile(file);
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
    CheckedFile file = openCheckedFile(rosterPath(folder), O_RDWR);
    if (!tryLockFile(file, FileLock::exclusive, lockPatience))
        return {.outcome = SlotsOutcome::locked, .backupFault = {}};
    SlotChanges changes = change(slotImagesOf(RosterBytes{file.path, readSlotsOnce(file)}));
    if (changes.empty()) {
        closeFile(file);
        return {.outcome = SlotsOutcome::unchanged, .backupFault = {}};
    }
    if (backup == BackupChoice::required) {
        if (std::optional<std::string> fault = replaceRosterBackup(folder, file))
            return {.outcome = SlotsOutcome::backupFailed, .backupFault = *fault};
        // The simulation writes without a lock: what is written rests on the bytes as they are
        // now, after the backup, not as they were before it.
        changes = change(slotImagesOf(RosterBytes{file.path, readSlotsOnce(file)}));
    }
    writeSlots(file, changes);
    closeFile(file);
    return {.outcome = changes.empty() ? SlotsOutcome::unchanged : SlotsOutcome::written, .backupFault = {}};
}

} // namespace varnok
