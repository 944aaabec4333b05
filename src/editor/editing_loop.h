#pragma once
// The editing loop: the pilot screen, the edit menu and the field editor each letter names.
#include "console/program.h"

// Edits the program's loaded pilot until Q, or E with a confirmed save.
void runEditingLoop(Program& program);
