/*
 * Looks up string capabilities in the current terminfo description. cursorPlacingRefusal loads a
 * description of its own for the check and frees it again.
 */
#include "tui/terminal_capabilities.h"

#include <cstdlib>
#include <cstring>
#include <ncurses.h>
#include <term.h>
#include <unistd.h>

namespace varnok {

const char* capability(const char* name) {
    const char* value = tigetstr(name);
    // tigetstr answers -1 for a name that is no string capability and null for an absent one;
    // callers see nullptr for both.
    return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

std::string capabilityText(const char* value) {
    std::string text;
    for (const char* c = value; c != nullptr && *c != '\0'; ++c) {
        if (c[0] == '$' && c[1] == '<')
            if (const char* close = std::strchr(c, '>')) {
                // Stops on the '>', which the loop's step then passes: "a$<2>b" gives "ab".
                // Without a '>' the "$<" stays as text.
                c = close;
                continue;
            }
        text += *c;
    }
    return text;
}

std::string cursorPlacingRefusal() {
    // The type curses looks up: the name the player is told is the one it did not find.
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0')
        return "TERM is not set";
    const std::string named = "the terminal \"" + std::string(type) + "\"";
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK)
        return named + (error == 1 ? " cannot place the cursor" : " is unknown");
    const bool places = capability("cup") != nullptr;
    // The lookup above must come first, as this frees the description it reads.
    del_curterm(cur_term);
    return places ? std::string() : named + " cannot place the cursor";
}

}  // namespace varnok
