#pragma once
// The main menu, which hands each choice to the screen that carries it out, and the farewell.
#include "screens/session.h"

namespace varnok {

// Shows the main menu again and again, after making sure of the exchange file each time, and runs
// each choice until Q.
void runMainMenu(Session& session);
void showFarewell(Screen& screen);

}  // namespace varnok
