#pragma once
// Main-menu letter C: a pilot's record written to a file or printed.
#include "report/printer.h"
#include "roster/game_folder.h"
#include "tui/terminal.h"

namespace varnok {

// Picks a pilot, loads it into records of its own, asks disk or printer and writes the report.
void printPilotReport(Console& console, const GameFolder& folder, const PrinterSettings& printer);

} // namespace varnok
