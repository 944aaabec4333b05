/*
 * Cuts one read of the roster's bytes into slot images, records and names, and lays changed images
 * over a copy of those bytes. A read may come back short, so the length of the bytes is the
 * measure of what the file held, and each extraction checks it before use. wholeSlotImage answers
 * a short roster with nothing; the other extractions fail with READ_PAST_END.
 */
#include "roster/roster_slots.h"

#include <fcntl.h>

#include <optional>

#include "base/failure.h"
#include "roster/roster_backup.h"

namespace varnok {
namespace {

// 6 x 290 = 1740 bytes; whatever a longer file holds after them is not read.
constexpr std::size_t ROSTER_SLOTS_SIZE = static_cast<std::size_t>(SLOT_COUNT) * SLOT_SIZE;

// The bytes of slot (0 to 5) the editor owns; a roster too short to hold them is READ_PAST_END.
SlotImage slotImageOf(const RosterBytes& roster, int slot) {
    if (const std::optional<SlotImage> image = wholeSlotImage(roster, slot))
        return *image;
    failIo(READ_PAST_END, roster.path + " ends before the end of slot " + std::to_string(slot + 1));
}

}  // namespace

std::optional<SlotImage> wholeSlotImage(const RosterBytes& roster, int slot) {
    SlotImage image{};
    const auto start = static_cast<std::size_t>(slotStart(slot));
    // An image stops at the last owned field, short of the slot's end: slot 5 needs 1450 + 286 =
    // 1736 bytes, not 1740.
    if (roster.bytes.size() < start + image.size())
        return std::nullopt;
    std::copy_n(roster.bytes.begin() + static_cast<long>(start), image.size(), image.begin());
    return image;
}

RosterBytes readRosterBytes(const std::filesystem::path& path, std::chrono::milliseconds lockPatience) {
    CheckedFile file = openRegularFileToRead(path);
    RosterBytes roster{file.path, std::vector<std::uint8_t>(ROSTER_SLOTS_SIZE)};
    // A command has no player to stop it but by a signal, which ends it by itself.
    NoInterrupts none;
    // Cut to the count read, or the buffer's unread zeros would pass for slot data.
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

// The roster must already reach the end of each changed image, as the copy does not lengthen it. A
// slot's last 4 bytes lie outside its image and stay.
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
            // Checked byte by byte, so a roster ending after a name's 0 byte still gives that
            // name: with 1455 bytes, slot 5 may hold four characters and their 0.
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

}  // namespace varnok
