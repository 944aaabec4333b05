#pragma once
// The reality switches: their menu, the two switches chosen from labels and the five on/off ones.
#include "roster/records.h"
#include "tui/terminal.h"

namespace varnok {

// Runs the switch menu until Q.
void editRealitySwitches(Console& console, PilotRecord& pilot);

}  // namespace varnok
