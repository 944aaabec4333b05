#pragma once
// One run of the editor: start-up, the main menu and the farewell.
#include <cstdint>

#include "console/terminal.h"
#include "roster/game_folder.h"
#include "roster/records.h"

// What a run works with: its console and folder, and the program-wide records and flags.
struct Program {
    Console& console;
    GameFolder folder;
    PilotRecord pilot{};
    WingmanTable wingmen{};
    int pilotIndex = 0;
    bool editDone = false;
    bool programDone = false;
};

// Runs the editor to its farewell and returns the exit status (0). Failures throw IoFailure.
int runProgram(Program& program);

// Tests that fileName can be opened for reading and writing; otherwise says so, waits for Enter
// and sets programDone.
void requireFile(Program& program, const char* fileName, const char* secondLine);
// Draws the main menu and returns the accepted letter as typed.
char showMainMenu(Console& console);
void showFarewell(Screen& screen);
