/*
 * Writes fields into a roster image held as a string of bytes. The slot and wingman setters turn
 * their numbers and an offset into one absolute position and pass it down to putByte, which does
 * every field write. The noise builder fills the whole image first and then lays valid fields over
 * it, so bytes that no setter touches stay random.
 */
#include "support/roster_builder.h"

#include <random>

using namespace varnok;

namespace {

// Face codes that a save writes back as they are: the last of each shared label.
constexpr std::uint8_t SAVED_FACE_CODES[] = {0, 1, 3, 5, 6, 9, 12, 13, 18, 20, 22, 23, 24, 25, 26, 28, 29};

}  // namespace

// at() throws std::out_of_range for a position outside the image, so a wrong offset stops the test
// instead of growing the roster.
void putByte(std::string& roster, long position, std::uint8_t byte) {
    roster.at(static_cast<std::size_t>(position)) = static_cast<char>(byte);
}

// Low byte first: 0x1234 puts 0x34 at position and 0x12 at position + 1.
void putWord(std::string& roster, long position, std::uint16_t word) {
    putByte(roster, position, static_cast<std::uint8_t>(word & 0xFF));
    putByte(roster, position + 1, static_cast<std::uint8_t>(word >> 8));
}

// The length is not checked against the field, so the caller must leave room for the name and its
// 0. "Pilot 1" takes 7 bytes with the 0 at position + 7; what follows keeps its old bytes.
void putName(std::string& roster, long position, std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i)
        putByte(roster, position + static_cast<long>(i), static_cast<std::uint8_t>(name[i]));
    putByte(roster, position + static_cast<long>(name.size()), 0);
}

void setSlotByte(std::string& roster, int slot, int offset, std::uint8_t byte) {
    putByte(roster, slotStart(slot) + offset, byte);
}

void setSlotWord(std::string& roster, int slot, int offset, std::uint16_t word) {
    putWord(roster, slotStart(slot) + offset, word);
}

void setPilotName(std::string& roster, int slot, std::string_view name) {
    putName(roster, slotStart(slot) + NAME_OFFSET, name);
}

void setSquadronName(std::string& roster, int slot, std::string_view name) {
    putName(roster, slotStart(slot) + SQUADRON_NAME_OFFSET, name);
}

void setWingmanByte(std::string& roster, int slot, int wingman, int offset, std::uint8_t byte) {
    putByte(roster, wingmanStart(slot, wingman) + offset, byte);
}

void setWingmanName(std::string& roster, int slot, int wingman, std::string_view name) {
    putName(roster, wingmanStart(slot, wingman) + WINGMAN_NAME_OFFSET, name);
}

std::uint8_t slotByte(const std::string& roster, int slot, int offset) {
    return static_cast<std::uint8_t>(roster.at(static_cast<std::size_t>(slotStart(slot) + offset)));
}

// One generator supplies both noise and fields, so a seed repeats the same roster, and adding or
// reordering picks changes the values drawn after them.
std::string noiseRoster(unsigned seed, std::size_t size) {
    std::mt19937 random(seed);
    std::string roster(size, '\0');
    for (char& byte : roster)
        byte = static_cast<char>(random() & 0xFF);
    // Gives 0 to below - 1; below must lie in 1 to 256 for the result to fit a byte.
    auto pick = [&](int below) { return static_cast<std::uint8_t>(random() % static_cast<unsigned>(below)); };
    // Only slots that fit whole within size get fields; a partial slot at the end stays noise.
    for (int slot = 0; slot < SLOT_COUNT && slotStart(slot + 1) <= static_cast<long>(size); ++slot) {
        setPilotName(roster, slot, "Pilot " + std::to_string(slot + 1));
        setSquadronName(roster, slot, "Squadron " + std::to_string(slot + 1));
        for (int m = 0; m < 8; ++m)
            setSlotByte(roster, slot, MEDALS_OFFSET + m, pick(256));
        setSlotByte(roster, slot, INSIGNIA_OFFSET, pick(18));
        setSlotByte(roster, slot, RANK_OFFSET, pick(12));
        setSlotByte(roster, slot, STATUS_OFFSET, pick(5));
        setSlotByte(roster, slot, ENEMY_QUALITY_OFFSET, pick(4));
        setSlotByte(roster, slot, CPG_OFFSET, pick(3));
        setSlotByte(roster, slot, AREA_OFFSET, pick(4));
        setSlotByte(roster, slot, FLIGHT_CONFIG_OFFSET, pick(5));
        for (int offset : {FLIGHT_CONTROL_OFFSET, LANDINGS_OFFSET, AVOIDANCE_OFFSET, WIND_OFFSET, VISIBILITY_OFFSET})
            setSlotByte(roster, slot, offset, pick(2));
        // pick(255) gives 0 to 254, so the byte is 1 to 255.
        setSlotByte(roster, slot, PHOENIX_OFFSET, static_cast<std::uint8_t>(1 + pick(255)));
        for (int w = 0; w < 4; ++w) {
            setWingmanName(roster, slot, w, std::string("Wing") + static_cast<char>('A' + w));
            for (int m = 0; m < 8; ++m)
                setWingmanByte(roster, slot, w, WINGMAN_MEDALS_OFFSET + m, pick(256));
            setWingmanByte(roster, slot, w, WINGMAN_RANK_OFFSET, pick(12));
            // The codes are one byte each, so sizeof is their count, 17, and the index runs from 0
            // to 16.
            setWingmanByte(roster, slot, w, WINGMAN_FACE_OFFSET, SAVED_FACE_CODES[pick(sizeof SAVED_FACE_CODES)]);
        }
    }
    return roster;
}
