#pragma once
// The editing loop: the pilot screen, the edit menu and the field editor each letter names.
#include "screens/program.h"

namespace varnok {

// Edits the program's loaded pilot until Q, or E with a confirmed save.
void runEditingLoop(Program& program);
// Asks the edit-menu question under the pilot screen until a menu letter is typed; Q sets editDone.
// Returns the letter as typed.
char readEditChoice(Console& console, bool& editDone);

} // namespace varnok
