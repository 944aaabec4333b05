#include "screens/editor/pilot_screen.h"

#include <string>

#include "roster/pilot_fields.h"
#include "screens/editor/edit_menu.h"
#include "tui/answers.h"

namespace varnok {

namespace {

void writeDecimal(Screen& screen, long n) { writeText(screen, std::to_string(n)); }

// The hotkey text of an edit-menu letter, where the menu places it.
template <char letter>
void writeEditHotkey(Screen& screen) {
    writeHotkeyPlace(screen, placeOf(EDIT_MENU, letter));
}

void drawNameAndRank(Screen& screen, const PilotRecord& pilot) {
    writeEditHotkey<'N'>(screen);
    writeEditHotkey<'R'>(screen);
    writeText(screen, pilot.rank);
    writeText(screen, "  ");
    writeText(screen, nameText(pilot.name));
}

void drawSquadron(Screen& screen, const PilotRecord& pilot) {
    writeEditHotkey<'S'>(screen);
    writeAt(screen, 1, 4, nameText(pilot.squadronName));
    // The insignia comes after the squadron name: a 30-character name loses its last one under it.
    writeEditHotkey<'G'>(screen);
    writeAt(screen, 30, 4, pilot.insignia);
}

void drawMedals(Screen& screen, const Medals& medals) {
    writeEditHotkey<'M'>(screen);
    // Each name stands right-aligned over its count's five columns.
    writeAt(screen, 1, 7, medalHeader({1, 7, 13, 17, 22, 27, 33, 37}));
    moveCursor(screen, 1, 8);
    for (std::int16_t count : medals)
        writeNumberWidth(screen, count, 5);
}

void drawCounts(Screen& screen, bool showsPhoenixes, const PilotRecord& pilot) {
    writeEditHotkey<'I'>(screen);
    writeDecimal(screen, pilot.missions);
    writeEditHotkey<'C'>(screen);
    writeDecimal(screen, pilot.campaigns);
    if (showsPhoenixes) {
        writeEditHotkey<'P'>(screen);
        writeDecimal(screen, pilot.phoenixes);
    }
}

// The scores stand at column 30, after the counts: a long phoenix count is covered by them.
void drawScores(Screen& screen, const PilotRecord& pilot) {
    writeEditHotkey<'L'>(screen);
    writeDecimal(screen, pilot.lastScore);
    writeEditHotkey<'B'>(screen);
    writeDecimal(screen, pilot.bestScore);
    writeEditHotkey<'T'>(screen);
    writeDecimal(screen, pilot.totalScore);
}

void drawLowerEntries(Screen& screen, const PilotRecord& pilot) {
    writeEditHotkey<'A'>(screen);
    writeText(screen, pilot.status);
    writeEditHotkey<'F'>(screen);
    writeText(screen, pilot.flightConfig);
    writeEditHotkey<'O'>(screen);
    writeText(screen, pilot.area);
    writeEditHotkey<'H'>(screen);
    writeEditHotkey<'W'>(screen);
    writeEditHotkey<'Q'>(screen);
    writeEditHotkey<'E'>(screen);
}

}  // namespace

void drawPilotScreen(Screen& screen, bool showsPhoenixes, const PilotRecord& pilot) {
    startScreen(screen);
    drawNameAndRank(screen, pilot);
    drawSquadron(screen, pilot);
    drawMedals(screen, pilot.medals);
    drawCounts(screen, showsPhoenixes, pilot);
    drawScores(screen, pilot);
    drawLowerEntries(screen, pilot);
}

}  // namespace varnok
