#include "screens/program.h"

#include "exchange/exchange_file.h"
#include "roster/roster_file.h"
#include "screens/editor/editing_loop.h"
#include "screens/main_menu.h"
#include "screens/pilot_list.h"
#include "screens/report_menu.h"
#include "screens/wingman_exchange.h"
#include "tui/answers.h"

namespace varnok {
namespace {

void editPilots(Program& program) {
    loadChosenPilot(program);
    runEditingLoop(program);
}

} // namespace

void loadChosenPilot(Program& program) {
    program.pilotIndex = selectPilot(program.console, program.folder);
    program.saveGuard.slotOnDisk =
        loadPilot(program.folder, program.pilotIndex, program.pilot, program.wingmen, program.console.terminal);
    program.showsPhoenixes = phoenixLineShown(program.folder);
}

void requireFile(Program& program, const char* fileName, const char* secondLine) {
    if (opensForReadWrite(gameFilePath(program.folder, fileName)))
        return;
    Screen& screen = program.console.screen;
    writeLineEnd(screen);
    writeLineEnd(screen);
    writeLineEnd(screen);
    writeText(screen, "Could not find ");
    writeText(screen, fileName);
    writeLine(screen, ". Please make sure that");
    writeLine(screen, secondLine);
    writeLine(screen, "Please hit <Enter> to exit...");
    waitForEnter(program.console);
    program.programDone = true;
}

int runProgram(Program& program) {
    Screen& screen = program.console.screen;
    startScreen(screen);
    program.editDone = false;
    program.programDone = false;
    requireFile(program, "roster.dat", "this program is in the VARNOK directory.");
    while (!program.programDone) {
        ensureExchangeFile(program.folder);
        switch (upperCase(showMainMenu(program.console))) {
        case 'A': editPilots(program); break;
        case 'B': runWingmanExchange(program); break;
        case 'C': printPilotReport(program.console, program.folder, program.printer); break;
        default: program.programDone = true; break;
        }
    }
    showFarewell(screen);
    program.console.terminal.showFinal(screen);
    return 0;
}

} // namespace varnok
