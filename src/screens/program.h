#pragma once
// One run of the editor: start-up, the main menu and the farewell.
#include "screens/session.h"

namespace varnok {

// Runs the editor to its farewell and returns the exit status (0). Failures throw IoFailure.
int runProgram(Session& session);

}  // namespace varnok
