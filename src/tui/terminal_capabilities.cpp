#include "tui/terminal_capabilities.h"

#include <cstring>
#include <ncurses.h>
#include <term.h>
#include <unistd.h>

namespace varnok {

const char* capability(const char* name) {
    const char* value = tigetstr(name);
    return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

std::string capabilityText(const char* value) {
    std::string text;
    for (const char* c = value; c != nullptr && *c != '\0'; ++c) {
        if (c[0] == '$' && c[1] == '<')
            if (const char* close = std::strchr(c, '>')) {
                c = close;
                continue;
            }
        text += *c;
    }
    return text;
}

bool terminalPlacesCursor() {
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK)
        return false;
    bool places = capability("cup") != nullptr;
    del_curterm(cur_term);
    return places;
}

}  // namespace varnok
