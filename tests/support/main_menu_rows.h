#pragma once
// The main menu and the farewell as the player sees them, row by row from row 1 (later rows are
// empty).
#include <string>
#include <vector>

inline const std::vector<std::string> MAIN_MENU_ROWS = {
    "",
    "",
    "Welcome to the VARNOK Roster Editor(v2).  Please select a choice",
    "from the menu below to start editing.",
    "",
    "",
    "A. Edit pilots in the roster.",
    "B. Import/Export wingmen to or from the roster file.",
    "C. Print out your pilot's record to disk or printer.",
    "Q. quit.",
    "-->",
};

// The farewell stands alone on row 15.
inline const std::vector<std::string> FAREWELL_ROWS = {
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "    Now exiting the VARNOK Roster Editor...",
};
