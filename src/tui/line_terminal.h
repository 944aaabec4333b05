#pragma once
// The terminal used when standard input or output is no terminal: lines in, screen dumps out.
#include <cstdio>

#include "base/charset.h"
#include "tui/terminal.h"

namespace varnok {

// Reads answers as lines from `in` and writes the screen as plain text to `out` each time an
// answer is read and once at the end: 25 rows, trailing blanks dropped, then a separator line.
// Both sides are in charset, the set of the locale: bytes it cannot decode are dropped from a line.
struct LineTerminal : Terminal {
    std::FILE* in;
    std::FILE* out;
    Charset charset;
    LineTerminal(std::FILE* input, std::FILE* output, Charset lineCharset)
        : in(input), out(output), charset(std::move(lineCharset)) {}
    // Line mode has no help key: help is never shown.
    std::string readLine(const Screen& screen, const HelpPage& help) override;
    void showFinal(const Screen& screen) override;
    std::string inTerminalCharset(std::string_view cp437) const override;
};

// The separator written after every screen dump.
extern const char* const SCREEN_DUMP_SEPARATOR;
// A screen as plain text in charset: 25 rows, trailing blanks dropped, each ended by a line feed.
std::string screenAsText(const Screen& screen, const Charset& charset);

}  // namespace varnok
