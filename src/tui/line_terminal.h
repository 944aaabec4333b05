#pragma once
// The terminal used when standard input or output is no terminal: lines in, screen dumps out.
#include <cstdio>

#include "tui/terminal.h"

namespace varnok {

// Reads answers as lines from `in` and writes the screen as plain text to `out` each time an
// answer is read and once at the end: 25 rows, trailing blanks dropped, then a separator line.
struct LineTerminal : Terminal {
    std::FILE* in;
    std::FILE* out;
    LineTerminal(std::FILE* input, std::FILE* output) : in(input), out(output) {}
    std::string readLine(const Screen& screen) override;
    void showFinal(const Screen& screen) override;
};

// The separator written after every screen dump.
extern const char* const SCREEN_DUMP_SEPARATOR;
// A screen as plain UTF-8 text: 25 rows, trailing blanks dropped, each ended by a line feed.
std::string screenAsText(const Screen& screen);

} // namespace varnok
