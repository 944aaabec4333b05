#pragma once
// The question that stands between an edited pilot and its slot in "roster.dat".
#include "roster/game_folder.h"
#include "roster/records.h"
#include "roster/roster_file.h"
#include "screens/session.h"
#include "tui/terminal.h"

namespace varnok {

// Asks "Are you sure you want to change this pilot record?"; on Y writes the slot and returns true.
// A backup that cannot be made is told, and the slot is only written without it after another
// yes; a slot changed on disk since saveGuard's load is only overwritten after a yes too.
// Whatever is not saved stays in the records.
bool savePilot(Console& console, const GameFolder& folder, const PilotRecord& pilot, const WingmanTable& wingmen,
               int slot, SaveGuard& saveGuard);
// The same for a chosen pilot: the run remembers whether it has made its backup, and the pilot what
// its slot holds after the save.
bool savePilot(Session& session, LoadedPilot& loaded);

}  // namespace varnok
