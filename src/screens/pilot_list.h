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

// Whether loaded holds changes that its slot, as loaded or as last saved, does not.
bool hasUnsavedChanges(const LoadedPilot& loaded);
// Keeps in the session, for the shell, that loaded's changes are lost if it holds any.
void noteChangesLost(Session& session, const LoadedPilot& loaded);

// Runs work on loaded. A run that ends inside it (Ctrl-C, a termination signal, a hang-up, a
// failure) while loaded holds changes not saved tells the shell which pilot lost them.
template <typename Work>
void workOnPilot(Session& session, const LoadedPilot& loaded, Work work) {
    try {
        work();
    } catch (...) {
        noteChangesLost(session, loaded);
        throw;
    }
}

}  // namespace varnok
