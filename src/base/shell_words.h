#pragma once
// Words written for the player to copy into a shell.
#include <string>
#include <string_view>

#include "base/charset.h"

namespace varnok {

// word as one word of a POSIX shell, whatever it holds: in single quotes, each ' inside written as
// '\'' (the quote closed, an escaped quote, the quote opened again).
inline std::string shellQuoted(std::string_view word) {
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Whether word holds what a terminal cannot show as itself: a control character (C0, DEL, C1) or
// a byte that is no character of charset.
bool holdsUnshowable(std::string_view word, const Charset& charset);

// word as one word of a shell, written so that pasting it back names those very bytes: single
// quotes as shellQuoted writes them, or, when word holds what a terminal cannot show, $'...' with
// its controls and the bytes charset cannot decode as escapes (\e, \n, \x9B), as ls writes such a
// name. bash, zsh and ksh read $'...'; the shell of most players is one of them.
std::string shellQuoted(std::string_view word, const Charset& charset);

// word as one word of a shell, as shellQuoted(word, charset) writes it, but left as it is when it
// is made only of letters, digits and the marks no shell reads as anything but themselves
// ("rank=CPT", "--no-backup", "pilots.json").
std::string shellWord(std::string_view word, const Charset& charset);

}  // namespace varnok
