/*
 * Asks for a yes or no on the console, then writes a pilot and its wingmen over their slot of the
 * roster file, field by field and in place. savePilot puts the question and hands a yes to
 * writePilot, which can also be called directly and then asks nothing. writePilot opens the file,
 * checks its length, and only then calls the small writers, each given an absolute file position.
 * The label and number writers leave a field as the file has it when its value has no encoding, so
 * one odd value does not stop the rest of the save.
 */
#include "console/answers.h"
#include "console/failure.h"
#include "roster/code_tables.h"
#include "roster/pilot_storage.h"
#include "roster/roster_file.h"
#include "roster/roster_layout.h"

namespace {

// Writes a name's characters (never more than its room allows) and one 0 byte; the rest of the
// room keeps whatever it held.
template <std::size_t N>
void writeName(const RosterFile& file, long position, std::size_t most, const NameArray<N>& name) {
    // Cutting to most characters keeps the 0 byte inside the room, which must be most + 1 bytes
    // long: with a most of 10, a name of 12 characters fills bytes 0 to 9 and the 0 goes to byte
    // 10.
    std::string text = nameText(name).substr(0, most);
    for (std::size_t i = 0; i < text.size(); ++i)
        writeByteAt(file, position + static_cast<long>(i), static_cast<std::uint8_t>(text[i]));
    writeByteAt(file, position + static_cast<long>(text.size()), 0);
}

// encodeLabel gives nothing for a label it finds no code for; the byte in the file then stays,
// rather than being replaced by a made-up code.
void writeLabel(const RosterFile& file, long position, CodeTable table, const std::string& label) {
    if (auto code = encodeLabel(table, label))
        writeByteAt(file, position, *code);
}

// A number the file holds in one byte; one it cannot hold is left as the file has it.
void writeSmallNumber(const RosterFile& file, long position, long value) {
    if (value >= 0 && value <= 255)
        writeByteAt(file, position, static_cast<std::uint8_t>(value));
}

void writeMedals(const RosterFile& file, long position, const Medals& medals) {
    for (std::size_t i = 0; i < MEDAL_COUNT; ++i)
        writeSmallNumber(file, position + static_cast<long>(i), medals[i]);
}

void writeMissionWord(const RosterFile& file, long position, const PilotRecord& pilot) {
    // Both counts go into one word, so they must be written together: 3 campaigns and 7 missions,
    // at 100 missions to a campaign, give 307. The sum is made as a long so that one above 65535
    // is seen by the check below and left unwritten, not wrapped round.
    long word = static_cast<long>(pilot.campaigns) * MISSIONS_PER_CAMPAIGN_WORD + pilot.missions;
    if (word >= 0 && word <= 0xFFFF)
        writeWordAt(file, position, static_cast<std::uint16_t>(word));
}

// The count is stored negated in byte 204; a count of 0 clears the whole four-byte field.
void writePhoenixes(const RosterFile& file, long position, std::int32_t phoenixes) {
    // Zero needs its own case because 256 - 0 does not fit a byte.
    if (phoenixes == 0) {
        for (int i = 0; i < PHOENIX_FIELD_SIZE; ++i)
            writeByteAt(file, position + i, 0);
    } else if (phoenixes > 0 && phoenixes <= 255) {
        // A count of 3 is stored as 253. The other three bytes of the field are not touched here,
        // and a count below 0 or above 255 changes nothing.
        writeByteAt(file, position, static_cast<std::uint8_t>(256 - phoenixes));
    }
}

// entry is where this wingman's record starts in the file, not within the slot, so the offsets
// added here are relative to the wingman.
void writeWingman(const RosterFile& file, long entry, const WingmanRecord& wingman) {
    writeName(file, entry + WINGMAN_NAME_OFFSET, WINGMAN_NAME_MAX, wingman.name);
    writeMedals(file, entry + WINGMAN_MEDALS_OFFSET, wingman.medals);
    writeLabel(file, entry + WINGMAN_RANK_OFFSET, RANK_TABLE, wingman.rank);
    writeLabel(file, entry + WINGMAN_FACE_OFFSET, FACE_TABLE, wingman.face);
}

constexpr FixedRowReprompt CONFIRMATION_REPROMPT{5, 16, "Please type in a 'Y' or 'N'.", "-->     ", 10,
                                                 LABEL_COLOUR};

bool askToConfirmSave(Console& console) {
    Screen& screen = console.screen;
    clearScreen(screen);
    setColour(screen, LABEL_COLOUR);
    writeAt(screen, 5, 15, "Are you sure you want to change this pilot record?");
    writeAt(screen, 5, 16, "--> ");
    setColour(screen, VALUE_COLOUR);
    // The first answer is read before askAgainOnFixedRows is called, which gets it together with
    // the letters that are accepted.
    char answer = askAgainOnFixedRows(console, readLetterAnswer(console), "YN", CONFIRMATION_REPROMPT);
    setColour(screen, LABEL_COLOUR);
    return upperCase(answer) == 'Y';
}

} // namespace

void writePilot(const GameFolder& folder, int slot, const PilotRecord& pilot, const WingmanTable& wingmen) {
    RosterFile file;
    openRosterFile(file, rosterPath(folder));
    // LAST_FIELD_OFFSET counts from 0, so the file must reach one byte beyond it. The check stands
    // before the first write, so a file that is too short is left unchanged.
    const long base = slotStart(slot);
    // Writing past the end would grow the simulation's file; a slot cut short is not written at all.
    if (rosterFileSize(file) < base + LAST_FIELD_OFFSET + 1)
        failIo(WRITE_INCOMPLETE, file.path + " is too short to hold slot " + std::to_string(slot + 1));

    writeName(file, base + NAME_OFFSET, PILOT_NAME_MAX, pilot.name);
    writeName(file, base + SQUADRON_NAME_OFFSET, SQUADRON_NAME_MAX, pilot.squadronName);
    writeWordAt(file, base + BEST_SCORE_OFFSET, pilot.bestScore);
    writeWordAt(file, base + LAST_SCORE_OFFSET, pilot.lastScore);
    writeWordAt(file, base + TOTAL_SCORE_OFFSET, pilot.totalScore);
    writeLabel(file, base + RANK_OFFSET, RANK_TABLE, pilot.rank);
    writeMedals(file, base + MEDALS_OFFSET, pilot.medals);
    writeLabel(file, base + INSIGNIA_OFFSET, INSIGNIA_TABLE, pilot.insignia);
    writeLabel(file, base + FLIGHT_CONFIG_OFFSET, FLIGHT_CONFIG_TABLE, pilot.flightConfig);
    writeLabel(file, base + STATUS_OFFSET, STATUS_TABLE, pilot.status);
    writeLabel(file, base + AREA_OFFSET, AREA_TABLE, pilot.area);
    writeMissionWord(file, base + MISSION_WORD_OFFSET, pilot);
    writePhoenixes(file, base + PHOENIX_OFFSET, pilot.phoenixes);
    writeLabel(file, base + CPG_OFFSET, CPG_TABLE, pilot.cpgControls);
    writeLabel(file, base + ENEMY_QUALITY_OFFSET, ENEMY_QUALITY_TABLE, pilot.enemyQuality);
    writeSmallNumber(file, base + FLIGHT_CONTROL_OFFSET, pilot.flightControl);
    writeSmallNumber(file, base + LANDINGS_OFFSET, pilot.landings);
    writeSmallNumber(file, base + AVOIDANCE_OFFSET, pilot.avoidance);
    writeSmallNumber(file, base + WIND_OFFSET, pilot.wind);
    writeSmallNumber(file, base + VISIBILITY_OFFSET, pilot.visibility);
    for (int w = 0; w < static_cast<int>(WINGMAN_COUNT); ++w)
        writeWingman(file, wingmanStart(slot, w), wingmen[static_cast<std::size_t>(w)]);

    // The sync comes before the close, while the file is still open, and after the last wingman so
    // that it covers every field.
    syncRosterFile(file);
    closeRosterFile(file);
}

void savePilot(Console& console, const GameFolder& folder, const PilotRecord& pilot, const WingmanTable& wingmen,
               int slot, bool& editDone) {
    if (!askToConfirmSave(console))
        return;
    // Set before the write, so it is already true if writePilot fails; a no leaves it as the
    // caller had it.
    editDone = true;
    writePilot(folder, slot, pilot, wingmen);
}
