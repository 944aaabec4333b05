#pragma once
// The question that stands between an edited pilot and its slot in "roster.dat".
#include "roster/game_folder.h"
#include "roster/records.h"
#include "tui/terminal.h"

namespace varnok {

// Asks "Are you sure you want to change this pilot record?"; on Y writes the slot and returns true.
bool savePilot(Console& console, const GameFolder& folder, const PilotRecord& pilot, const WingmanTable& wingmen,
               int slot);

} // namespace varnok
