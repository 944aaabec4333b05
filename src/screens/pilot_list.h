#pragma once
// The list of the six pilots and the choice of one slot.
#include "tui/terminal.h"
#include "roster/game_folder.h"

namespace varnok {

// Lists the six names stored in "roster.dat", asks for 1 to 6 and returns the 0-based slot.
int selectPilot(Console& console, const GameFolder& folder);

} // namespace varnok
