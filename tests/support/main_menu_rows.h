#pragma once
// The main menu as the player sees it, row by row from row 1 (rows after the arrow are empty).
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
