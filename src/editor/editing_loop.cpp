#include "editor/editing_loop.h"

// The pilot editor is still to come: editing ends at once.
void runEditingLoop(Program& program) { program.editDone = true; }
