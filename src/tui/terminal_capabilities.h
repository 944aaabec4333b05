#pragma once
// What the terminal's description (terminfo) tells of it.
#include <string>

namespace varnok {

// A string capability of the terminal curses runs on, or nullptr when it has none.
const char* capability(const char* name);
// A capability as the shell is to get it: the delays curses would keep ("$<2>") are left out.
std::string capabilityText(const char* value);
// Why the terminal on standard output cannot show the full screen (`the terminal "dumb" cannot
// place the cursor`), or empty when its type is known and can move the cursor to any cell; line
// mode serves the others. Asked before curses starts.
std::string cursorPlacingRefusal();

}  // namespace varnok
