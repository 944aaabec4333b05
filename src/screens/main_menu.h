#pragma once
// The main menu and the farewell screen.
#include "tui/terminal.h"

namespace varnok {

// Draws the main menu and returns the accepted letter as typed.
char showMainMenu(Console& console);
void showFarewell(Screen& screen);

} // namespace varnok
