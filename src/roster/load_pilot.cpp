/*
 * Reads one slot of the roster file into a pilot record and its wingmen, turning stored codes into
 * labels and packed counts into separate numbers. loadPilot opens the file, takes every field at a
 * fixed offset from the slot's start, and closes it after the last wingman. The helpers take
 * absolute file positions, so their callers add the slot's or wingman's start first.
 */
#include "roster/code_tables.h"
#include "roster/pilot_storage.h"
#include "roster/roster_file.h"
#include "roster/roster_layout.h"

namespace {

// Reads a name up to its 0 byte, never past the most characters its room allows.
template <std::size_t N>
void readName(const RosterFile& file, long position, std::size_t most, NameArray<N>& name) {
    std::string text;
    // Up to most + 1 bytes are read, but the one at index most only ends the loop. With most 3,
    // the bytes ABCD give ABC, so a name lacking its 0 byte is cut instead of running into the
    // next field.
    for (std::size_t i = 0; i <= most; ++i) {
        std::uint8_t byte = readByteAt(file, position + static_cast<long>(i));
        if (byte == 0 || i == most)
            break;
        text += static_cast<char>(byte);
    }
    storeName(name, text, most);
}

void readMedals(const RosterFile& file, long position, Medals& medals) {
    for (std::size_t i = 0; i < MEDAL_COUNT; ++i)
        medals[i] = readByteAt(file, position + static_cast<long>(i));
}

// The count is stored negated in one byte: 255 is 1, 254 is 2, and 1 is 255. Zero needs its own
// case, as 256 - 0 would give 256.
std::int32_t phoenixesFromByte(std::uint8_t byte) { return byte == 0 ? 0 : 256 - byte; }

void readWingman(const RosterFile& file, long entry, WingmanRecord& wingman) {
    readName(file, entry + WINGMAN_NAME_OFFSET, WINGMAN_NAME_MAX, wingman.name);
    readMedals(file, entry + WINGMAN_MEDALS_OFFSET, wingman.medals);
    wingman.rank = decodeLabel(RANK_TABLE, readByteAt(file, entry + WINGMAN_RANK_OFFSET));
    wingman.face = decodeLabel(FACE_TABLE, readByteAt(file, entry + WINGMAN_FACE_OFFSET));
}

} // namespace

void loadPilot(const GameFolder& folder, int slot, PilotRecord& pilot, WingmanTable& wingmen) {
    RosterFile file;
    openRosterFile(file, rosterPath(folder));
    const long base = slotStart(slot);
    auto byteAt = [&](int offset) { return readByteAt(file, base + offset); };

    readName(file, base + NAME_OFFSET, PILOT_NAME_MAX, pilot.name);
    readName(file, base + SQUADRON_NAME_OFFSET, SQUADRON_NAME_MAX, pilot.squadronName);
    pilot.bestScore = readWordAt(file, base + BEST_SCORE_OFFSET);
    pilot.lastScore = readWordAt(file, base + LAST_SCORE_OFFSET);
    pilot.totalScore = readWordAt(file, base + TOTAL_SCORE_OFFSET);
    pilot.rank = decodeLabel(RANK_TABLE, byteAt(RANK_OFFSET));
    readMedals(file, base + MEDALS_OFFSET, pilot.medals);
    pilot.insignia = decodeLabel(INSIGNIA_TABLE, byteAt(INSIGNIA_OFFSET));
    pilot.flightConfig = decodeLabel(FLIGHT_CONFIG_TABLE, byteAt(FLIGHT_CONFIG_OFFSET));
    pilot.status = decodeLabel(STATUS_TABLE, byteAt(STATUS_OFFSET));
    pilot.area = decodeLabel(AREA_TABLE, byteAt(AREA_OFFSET));
    // Both counts come from one read of the unsigned word: 1234 is 12 campaigns and 34 missions.
    // Even 65535 gives 655 and 35, so the casts to 16 signed bits lose nothing.
    const std::uint16_t missionWord = readWordAt(file, base + MISSION_WORD_OFFSET);
    pilot.missions = static_cast<std::int16_t>(missionWord % MISSIONS_PER_CAMPAIGN_WORD);
    pilot.campaigns = static_cast<std::int16_t>(missionWord / MISSIONS_PER_CAMPAIGN_WORD);
    // Only the first byte of the phoenix count is used; whatever the bytes after it hold does not
    // affect the number.
    pilot.phoenixes = phoenixesFromByte(byteAt(PHOENIX_OFFSET));
    pilot.cpgControls = decodeLabel(CPG_TABLE, byteAt(CPG_OFFSET));
    pilot.enemyQuality = decodeLabel(ENEMY_QUALITY_TABLE, byteAt(ENEMY_QUALITY_OFFSET));
    // From here to visibility the bytes are kept as plain numbers, with no table and no range
    // check.
    pilot.flightControl = byteAt(FLIGHT_CONTROL_OFFSET);
    pilot.landings = byteAt(LANDINGS_OFFSET);
    pilot.avoidance = byteAt(AVOIDANCE_OFFSET);
    pilot.wind = byteAt(WIND_OFFSET);
    pilot.visibility = byteAt(VISIBILITY_OFFSET);
    // wingmanStart already takes the slot into account, so base must not be added to its result.
    for (int w = 0; w < static_cast<int>(WINGMAN_COUNT); ++w)
        readWingman(file, wingmanStart(slot, w), wingmen[static_cast<std::size_t>(w)]);

    closeRosterFile(file);
}
