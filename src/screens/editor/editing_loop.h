#pragma once
// The editing loop: the pilot screen, the edit menu and the field editor each letter names.
#include "screens/session.h"

namespace varnok {

// Main-menu letter A: lets the player choose a pilot and edits it.
void editPilots(Session& session);
// Edits the loaded pilot until Q (discarded), or E with a confirmed save (saved).
PilotOutcome runEditingLoop(Session& session, LoadedPilot& loaded);
// Asks the edit-menu question under the pilot screen until a menu letter is typed; returns it as typed.
char readEditChoice(Console& console);

}  // namespace varnok
