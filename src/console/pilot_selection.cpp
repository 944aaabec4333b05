/*
 * Lists the stored names straight from the roster file, asks for a number and returns the chosen
 * slot counted from 0. The file is opened for the listing and closed once an answer in range is
 * in; no pilot record is loaded here.
 */
#include "console/pilot_selection.h"

#include "console/answers.h"
#include "roster/roster_file.h"
#include "roster/roster_layout.h"

namespace {

// Shows a stored name as it is, up to and including its 0 byte (an empty cell), never past its room.
void writeStoredName(Screen& screen, const RosterFile& file, long start) {
    for (int i = 0; i < NAME_ROOM; ++i) {
        std::uint8_t byte = readByteAt(file, start + i);
        writeByte(screen, byte);
        if (byte == 0)
            break;
    }
}

} // namespace

int selectPilot(Console& console, const GameFolder& folder) {
    Screen& screen = console.screen;
    clearScreen(screen);
    setColour(screen, LABEL_COLOUR);
    RosterFile file;
    openRosterFile(file, rosterPath(folder));
    // k is the number shown, one more than the slot it reads: row 1 shows slot 0.
    for (int k = 1; k <= SLOT_COUNT; ++k) {
        writeNumber(screen, k);
        writeText(screen, ".  ");
        writeStoredName(screen, file, slotStart(k - 1) + NAME_OFFSET);
        writeLineEnd(screen);
    }
    writeLineEnd(screen);
    writeText(screen, "Which pilot do you want to edit?");
    writeLineEnd(screen);
    writeText(screen, "---> ");
    setColour(screen, VALUE_COLOUR);
    NumberAnswer answer = readNumberAnswer(console);
    // The limits and the wording must agree with SLOT_COUNT, which sets how many rows are listed.
    std::int16_t chosen = askAgainInRange(console, "number between 1 and 6.", 1, 6, answer);
    closeRosterFile(file);
    // Back to a slot index: answer 3 returns 2.
    return chosen - 1;
}
