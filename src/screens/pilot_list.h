#pragma once
// The list of the six pilots, the choice of one slot, and the loading of the chosen pilot.
#include <optional>
#include <string>

#include "roster/game_folder.h"
#include "screens/session.h"
#include "tui/terminal.h"

namespace varnok {

// Lists the six names stored in "roster.dat", asks for 1 to 6 and returns the 0-based slot, or
// nothing when the player goes back to the main menu with Esc.
std::optional<int> selectPilot(Console& console, const GameFolder& folder);

// Loads slot (0 to 5): the editor, the exchange and the report all load a pilot this way. A wait
// for another program's lock asks interrupts whether the player gave up.
LoadedPilot loadSlot(const GameFolder& folder, int slot, InterruptSource& interrupts);

// Lets the player pick a pilot and loads it; nothing when the player goes back with Esc.
std::optional<LoadedPilot> choosePilot(Session& session);

// A loaded pilot as the shell's lines name it: `pilot "Tomas Ruud" in slot 2`, in the terminal's
// character set.
std::string pilotInSlot(const Terminal& terminal, const LoadedPilot& loaded);

}  // namespace varnok
