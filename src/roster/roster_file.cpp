#include "roster/roster_file.h"

#include <fcntl.h>

#include "base/checked_file.h"
#include "base/failure.h"
#include "roster/slot_codec.h"

namespace varnok {
namespace {

CheckedFile openRoster(const GameFolder& folder) { return openCheckedFile(rosterPath(folder), O_RDWR); }

// The bytes of the first NAME_ROOM bytes of every slot: from the file's start to the last room's end.
constexpr long NAME_ROOMS_SIZE = slotStart(SLOT_COUNT - 1) + NAME_ROOM;

} // namespace

StoredNames listPilotNames(const GameFolder& folder) {
    CheckedFile file = openRoster(folder);
    std::array<std::uint8_t, NAME_ROOMS_SIZE> bytes{};
    const long got = static_cast<long>(readUpTo(file, 0, bytes));
    closeFile(file);
    StoredNames names;
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        std::string& name = names[static_cast<std::size_t>(slot)];
        for (long at = slotStart(slot) + NAME_OFFSET; at < slotStart(slot) + NAME_OFFSET + NAME_ROOM; ++at) {
            if (at >= got)
                failIo(READ_PAST_END, file.path + " ends before byte " + std::to_string(at));
            const std::uint8_t byte = bytes[static_cast<std::size_t>(at)];
            name += static_cast<char>(byte);
            if (byte == 0)
                break;
        }
    }
    return names;
}

void loadPilot(const GameFolder& folder, int slot, PilotRecord& pilot, WingmanTable& wingmen) {
    CheckedFile file = openRoster(folder);
    SlotImage image{};
    readAt(file, slotStart(slot), image);
    closeFile(file);
    decodeSlot(image, pilot, wingmen);
}

void writePilot(const GameFolder& folder, int slot, const PilotRecord& pilot, const WingmanTable& wingmen) {
    CheckedFile file = openRoster(folder);
    SlotImage image{};
    // Writing past the end would grow the simulation's file; a slot cut short is not written at all.
    if (readUpTo(file, slotStart(slot), image) < image.size())
        failIo(WRITE_INCOMPLETE, file.path + " is too short to hold slot " + std::to_string(slot + 1));
    encodeSlot(pilot, wingmen, image);
    writeAt(file, slotStart(slot), image);
    syncFile(file);
    closeFile(file);
}

} // namespace varnok
