#pragma once
// The wingmen editor: the list of four wingmen, one wingman's screen and menu, and its field editors.
#include "roster/records.h"
#include "tui/terminal.h"

namespace varnok {

// Runs the wingmen list until E; changes the table in memory only.
void editWingmen(Console& console, WingmanTable& table);

}  // namespace varnok
