#pragma once
// One run of the editor: its state, start-up and the main loop.
#include "report/printer.h"
#include "roster/game_folder.h"
#include "roster/records.h"
#include "roster/roster_file.h"
#include "tui/terminal.h"

namespace varnok {

// What a run works with: its console and folder, and the program-wide records and flags.
struct Program {
    Console& console;
    GameFolder folder;
    PrinterSettings printer{};
    PilotRecord pilot{};
    WingmanTable wingmen{};
    int pilotIndex = 0;
    // The loaded slot's bytes, which a save compares with the disk, and the run's backup made or not.
    SaveGuard saveGuard{};
    // Whether the pilot screen shows the phoenix count: decided when the pilot is loaded.
    bool showsPhoenixes = false;
    bool editDone = false;
    bool programDone = false;
};

// Runs the editor to its farewell and returns the exit status (0). Failures throw IoFailure.
int runProgram(Program& program);

// Tests that fileName can be opened for reading and writing; otherwise says so, waits for Enter
// and sets programDone.
void requireFile(Program& program, const char* fileName, const char* secondLine);

// Lets the player pick a pilot and loads it into the program-wide records.
void loadChosenPilot(Program& program);

} // namespace varnok
