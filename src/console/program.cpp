/*
 * Runs the editor from start-up to farewell. runProgram checks for the roster, then shows the main
 * menu again and again and hands each choice to pilot editing, the wingman exchange or the report.
 * The parts share one Program: its records and pilot index carry a pilot from loading to saving,
 * and programDone ends the menu loop.
 */
#include "console/program.h"

#include <fcntl.h>
#include <unistd.h>

#include "console/answers.h"
#include "console/pilot_selection.h"
#include "editor/editing_loop.h"
#include "exchange/exchange_file.h"
#include "exchange/wingman_exchange.h"
#include "report/pilot_report.h"
#include "roster/pilot_storage.h"

namespace {

// The presence probe: may fail without ending the program.
bool canOpenForReadWrite(const std::filesystem::path& path) {
    // Without O_CREAT a missing file stays missing. The descriptor is closed at once, as only the
    // answer is wanted.
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The message keeps the colour of the echo before it: red.
constexpr FixedRowReprompt MAIN_MENU_REPROMPT{1, 11, "Please type in a valid entry.", "-->                 ", 5,
                                              VALUE_COLOUR};

void editPilots(Program& program) {
    // The order matters: the index chosen here tells loadPilot which slot to read into the shared
    // records, and the editing loop later saves to the same index.
    program.pilotIndex = selectPilot(program.console, program.folder);
    loadPilot(program.folder, program.pilotIndex, program.pilot, program.wingmen);
    runEditingLoop(program);
}

} // namespace

void requireFile(Program& program, const char* fileName, const char* secondLine) {
    if (canOpenForReadWrite(program.folder.dir / fileName))
        return;
    Screen& screen = program.console.screen;
    writeLineEnd(screen);
    writeLineEnd(screen);
    writeLineEnd(screen);
    writeText(screen, "Could not find ");
    writeText(screen, fileName);
    writeText(screen, ". Please make sure that");
    writeLineEnd(screen);
    writeText(screen, secondLine);
    writeLineEnd(screen);
    writeText(screen, "Please hit <Enter> to exit...");
    writeLineEnd(screen);
    waitForEnter(program.console);
    // Set only after Enter, so the message stays up to be read. At start-up this keeps the menu
    // loop from running at all.
    program.programDone = true;
}

char showMainMenu(Console& console) {
    Screen& screen = console.screen;
    clearScreen(screen);
    setColour(screen, LABEL_COLOUR);
    writeLineEnd(screen);
    writeLineEnd(screen);
    writeText(screen, "Welcome to the VARNOK Roster Editor(v2).  Please select a choice");
    writeLineEnd(screen);
    writeText(screen, "from the menu below to start editing.");
    writeLineEnd(screen);
    writeLineEnd(screen);
    writeLineEnd(screen);
    // The letters must match both the "ABCQ" accepted below and the cases in runProgram; a letter
    // accepted without a case would quit the program.
    constexpr std::pair<char, const char*> entries[] = {
        {'A', ". Edit pilots in the roster."},
        {'B', ". Import/Export wingmen to or from the roster file."},
        {'C', ". Print out your pilot's record to disk or printer."},
        {'Q', ". quit."},
    };
    for (auto [letter, text] : entries) {
        writeHotkey(screen, letter);
        writeText(screen, text);
        writeLineEnd(screen);
    }
    writeText(screen, "--> ");
    setColour(screen, VALUE_COLOUR);
    // The letter comes back as typed, so the caller has to change its case before comparing.
    return askAgainOnFixedRows(console, readLetterAnswer(console), "ABCQ", MAIN_MENU_REPROMPT);
}

void showFarewell(Screen& screen) {
    clearScreen(screen);
    moveCursor(screen, 5, 15);
    setColour(screen, FAREWELL_COLOUR);
    writeText(screen, "Now exiting the VARNOK Roster Editor...");
    writeLineEnd(screen);
    writeLineEnd(screen);
}

int runProgram(Program& program) {
    Screen& screen = program.console.screen;
    clearScreen(screen);
    setColour(screen, LABEL_COLOUR);
    // Both flags are reset before requireFile, which may set programDone; a later reset would lose
    // that.
    program.editDone = false;
    program.programDone = false;
    requireFile(program, "roster.dat", "this program is in the VARNOK directory.");
    while (!program.programDone) {
        // Done before each menu rather than once, so the exchange file is looked after again when
        // a choice returns.
        ensureExchangeFile(program.folder);
        switch (upperCase(showMainMenu(program.console))) {
        case 'A': editPilots(program); break;
        case 'B': runWingmanExchange(program); break;
        case 'C': printPilotReport(program.console, program.folder); break;
        // This is Q, the one accepted letter without a case of its own.
        default: program.programDone = true; break;
        }
    }
    // Also reached when the roster was not found, so that path ends with the farewell and status 0
    // too.
    showFarewell(screen);
    program.console.terminal.showFinal(screen);
    return 0;
}
