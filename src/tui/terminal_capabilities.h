#pragma once
// What the terminal's description (terminfo) tells of it.
#include <string>

namespace varnok {

// A string capability of the terminal curses runs on, or nullptr when it has none.
const char* capability(const char* name);
// A capability as the shell is to get it: the delays curses would keep ("$<2>") are left out.
std::string capabilityText(const char* value);
// Whether the type of the terminal on standard output is known and can move the cursor to any
// cell; line mode serves others. Asked before curses starts.
bool terminalPlacesCursor();

}  // namespace varnok
