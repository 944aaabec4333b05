#pragma once
// The seam between the program and whatever shows its screen and takes its keyboard lines.
#include <string>

#include "tui/screen.h"

namespace varnok {

// Longest answer line the keyboard takes.
constexpr std::size_t ANSWER_MAX = 255;

// A place that shows the Screen and reads the player's lines: a real terminal, a pipe, or a test script.
struct Terminal {
    virtual ~Terminal() = default;
    // Shows the screen and reads one line typed at its cursor, as code page 437 bytes without the
    // line end (at most ANSWER_MAX bytes). The caller echoes the line into the screen.
    // End of input throws IoFailure(READ_PAST_END); Ctrl-C throws Interrupted.
    virtual std::string readLine(const Screen& screen) = 0;
    // Shows the screen as the program leaves it.
    virtual void showFinal(const Screen& screen) = 0;
};

// The screen being drawn and the terminal that shows it and reads the answers.
struct Console {
    Screen screen;
    Terminal& terminal;
};

} // namespace varnok
