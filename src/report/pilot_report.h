#pragma once
// Main-menu letter C: a pilot's fifteen-line record, written to a file or printed.
#include "console/terminal.h"
#include "roster/game_folder.h"

void printPilotReport(Console& console, const GameFolder& folder);
