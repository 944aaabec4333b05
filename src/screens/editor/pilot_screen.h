#pragma once
// The pilot screen: every attribute of the pilot being edited, with its hotkey.
#include "roster/records.h"
#include "tui/screen.h"

namespace varnok {

// Clears the screen and draws the pilot's attributes, the phoenix count only when showsPhoenixes;
// returns with the label colour current.
void drawPilotScreen(Screen& screen, bool showsPhoenixes, const PilotRecord& pilot);

}  // namespace varnok
