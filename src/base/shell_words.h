#pragma once
// Words written for the player to copy into a shell.
#include <string>
#include <string_view>

namespace varnok {

// word as one word of a POSIX shell, whatever it holds: in single quotes, each ' inside written as
// '\'' (the quote closed, an escaped quote, the quote opened again).
inline std::string shellQuoted(std::string_view word) {
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace varnok
