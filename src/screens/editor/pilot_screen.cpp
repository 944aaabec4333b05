#include "screens/editor/pilot_screen.h"

#include <string>

#include "roster/pilot_fields.h"
#include "tui/answers.h"

namespace varnok {

namespace {

void writeDecimal(Screen& screen, long n) { writeText(screen, std::to_string(n)); }

void drawSquadron(Screen& screen, const PilotRecord& pilot) {
    writeHotkeyLabelAt(screen, 1, 3, "", 'S', "quadron name:");
    writeAt(screen, 1, 4, nameText(pilot.squadronName));
    // The insignia comes after the squadron name: a 30-character name loses its last one under it.
    writeHotkeyLabelAt(screen, 30, 3, "Squadron insi", 'g', "nia:");
    writeAt(screen, 30, 4, pilot.insignia);
}

void drawMedals(Screen& screen, const Medals& medals) {
    writeHotkeyLabelAt(screen, 1, 6, "", 'M', "edals: ");
    // Each name stands right-aligned over its count's five columns.
    writeAt(screen, 1, 7, medalHeader({1, 7, 13, 17, 22, 27, 33, 37}));
    moveCursor(screen, 1, 8);
    for (std::int16_t count : medals)
        writeNumberWidth(screen, count, 5);
}

void drawCounts(Screen& screen, bool showsPhoenixes, const PilotRecord& pilot) {
    writeHotkeyLabelAt(screen, 1, 10, "Number of m", 'i', "ssions:  ");
    writeDecimal(screen, pilot.missions);
    writeHotkeyLabelAt(screen, 1, 11, "Number of ", 'c', "ampaigns: ");
    writeDecimal(screen, pilot.campaigns);
    if (showsPhoenixes) {
        writeHotkeyLabelAt(screen, 1, 12, "Number of ", 'p', "hoenixes: ");
        writeDecimal(screen, pilot.phoenixes);
    }
}

void drawScores(Screen& screen, const PilotRecord& pilot) {
    writeHotkeyLabelAt(screen, 30, 10, "", 'L', "ast score:  ");
    writeDecimal(screen, pilot.lastScore);
    writeHotkeyLabelAt(screen, 30, 11, "", 'B', "est score:  ");
    writeDecimal(screen, pilot.bestScore);
    writeHotkeyLabelAt(screen, 30, 12, "", 'T', "otal score: ");
    writeDecimal(screen, pilot.totalScore);
}

void drawLowerEntries(Screen& screen, const PilotRecord& pilot) {
    writeHotkeyLabelAt(screen, 1, 14, "St", 'a', "tus: ");
    writeText(screen, pilot.status);
    writeHotkeyLabelAt(screen, 1, 16, "", 'F', "light configuration: ");
    writeText(screen, pilot.flightConfig);
    writeHotkeyLabelAt(screen, 1, 17, "Area of ", 'o', "perations: ");
    writeText(screen, pilot.area);
    writeHotkeyLabelAt(screen, 1, 18, "Reality switc", 'h', "es: ");
    writeHotkeyLabelAt(screen, 1, 15, "Change ", 'W', "ingmen ");
    writeHotkeyLabelAt(screen, 30, 14, "Press ", 'Q', " to quit without saving.");
    writeHotkeyLabelAt(screen, 30, 15, "Press ", 'E', " to stop editing and save changes.");
}

} // namespace

void writeHotkeyLabel(Screen& screen, std::string_view before, char hotkey, std::string_view after) {
    writeText(screen, before);
    writeHotkey(screen, hotkey);
    writeText(screen, after);
}

void writeHotkeyLabelAt(Screen& screen, int column, int row, std::string_view before, char hotkey,
                        std::string_view after) {
    moveCursor(screen, column, row);
    writeHotkeyLabel(screen, before, hotkey, after);
}

void writeNameAndRank(Screen& screen, std::string_view rank, std::string_view name) {
    writeHotkeyLabel(screen, "", 'N', "ame/");
    writeHotkeyLabel(screen, "", 'R', "ank : ");
    writeText(screen, rank);
    writeText(screen, "  ");
    writeText(screen, name);
}

void drawPilotScreen(Screen& screen, bool showsPhoenixes, const PilotRecord& pilot) {
    startScreen(screen);
    writeNameAndRank(screen, pilot.rank, nameText(pilot.name));
    drawSquadron(screen, pilot);
    drawMedals(screen, pilot.medals);
    drawCounts(screen, showsPhoenixes, pilot);
    drawScores(screen, pilot);
    drawLowerEntries(screen, pilot);
}

} // namespace varnok
