#pragma once
// Main-menu letter C: a pilot's record written to a file or printed.
#include "screens/session.h"

namespace varnok {

// Lets the player choose a pilot, asks disk or printer and writes the report.
void printPilotReport(Session& session);

}  // namespace varnok
