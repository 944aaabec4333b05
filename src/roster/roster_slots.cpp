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

// The replacements of the changed slots, with the bytes images holds for them.
std::vector<Replacement> slotReplacements(const SlotImages& images, const SlotChanges& changes) {
    std::vector<Replacement> replacements;
    for (const auto& [slot, image] : changes) {
        const SlotImage& former = images[static_cast<std::size_t>(slot)];
        replacements.push_back({.position = slotStart(slot),
                                .bytes = {image.begin(), image.end()},
                                .former = {former.begin(), former.end()},
                                .slot = slot});
    }
    return replacements;
}

}  // namespace

RosterBytes readRosterBytes(const std::filesystem::path& path, std::chrono::milliseconds lockPatience) {
    CheckedFile file = openRegularFileToRead(path);
    RosterBytes roster{file.path, std::vector<std::uint8_t>(ROSTER_SLOTS_SIZE)};
    // A command has no player to stop it but by a signal, which ends it by itself.
    NoInterrupts none;
    roster.bytes.resize(readShared(file, 0, roster.bytes, none, lockPatience));
    closeFile(file);
    return roster;
}

SlotImages slotImagesOf(const RosterBytes& roster) {
    SlotImages images{};
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        images[static_cast<std::size_t>(slot)] = slotImageOf(roster, slot);
    return images;
}

RosterBytes withSlotChanges(RosterBytes roster, const SlotChanges& changes) {
    for (const auto& [slot, image] : changes)
        std::copy(image.begin(), image.end(), roster.bytes.begin() + slotStart(slot));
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

WriteResult writeChangedSlots(const GameFolder& folder, const std::function<SlotChanges(const SlotImages&)>& change,
                              BackupChoice backup, std::chrono::milliseconds lockPatience) {
    NoInterrupts none;
    std::optional<LockedRoster> roster = lockRosterToWrite(rosterPath(folder), none, lockPatience);
    if (!roster)
        return resultOf(WriteOutcome::locked);
    if (change(slotImagesOf(RosterBytes{roster->file.path, readSlotsOnce(roster->file)})).empty()) {
        closeRoster(*roster);
        return resultOf(WriteOutcome::unchanged);
    }
    const BackupMade made = backUpOnce(folder, *roster, backup);
    if (made.fault)
        return backupFailedFor(*made.fault);
    // The simulation writes without a lock: what is written rests on the bytes as they are now,
    // after the backup, not as they were before it.
    const SlotImages images = slotImagesOf(RosterBytes{roster->file.path, readSlotsOnce(roster->file)});
    const SlotChanges changes = change(images);
    writeOrPutBack(*roster, slotReplacements(images, changes));
    closeWrittenRosterOrFail(*roster);
    WriteResult result = resultOf(changes.empty() ? WriteOutcome::unchanged : WriteOutcome::written);
    result.backupNotice = made.notice.value_or("");
    return result;
}

}  // namespace varnok
