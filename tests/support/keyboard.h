#pragma once
// A console whose player has typed the given lines, for the answers and menus read on their own.
#include <initializer_list>
#include <string>

#include "support/scripted_session.h"

// The typed lines and the in-memory screen they are read under.
struct Keyboard {
    ScriptedTerminal terminal;
    Console console{Screen{}, terminal};
    explicit Keyboard(std::initializer_list<std::string> lines) { terminal.lines.assign(lines.begin(), lines.end()); }
};
