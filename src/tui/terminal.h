#pragma once
// The seam between the program and whatever shows its screen and takes its keyboard lines.
#include <optional>
#include <string>
#include <string_view>

#include "base/interruption.h"
#include "tui/help.h"
#include "tui/screen.h"

namespace varnok {

// Longest answer line the keyboard takes.
constexpr std::size_t ANSWER_MAX = 255;

// A place that shows the Screen and reads the player's lines: a real terminal, a pipe, or a test
// script. It is also where a long read learns that the player wants to stop.
struct Terminal : InterruptSource {
    virtual ~Terminal() = default;
    // Shows the screen and reads one line typed at its cursor, as code page 437 bytes without the
    // line end: at most ANSWER_MAX bytes, or ANSWER_MAX + 1 to tell that more was typed (line
    // mode). The caller echoes the line into the screen. Where the player can ask for help (F1 on
    // the full screen), help is shown until a key is pressed; the line typed so far is kept.
    // End of input throws IoFailure(READ_PAST_END); Ctrl-C throws Interrupted.
    virtual std::string readLine(const Screen& screen, const HelpPage& help) = 0;
    // As readLine, for a question that Esc leaves: Esc gives nothing. Where no key leaves a
    // question (line mode, where Esc is a control byte and dropped) it is readLine.
    virtual std::optional<std::string> readLeavableLine(const Screen& screen, const HelpPage& help) {
        return readLine(screen, help);
    }
    // Shows the screen as the program leaves it.
    virtual void showFinal(const Screen& screen) = 0;
    // Nothing to look at where Ctrl-C is a signal that ends the program by itself.
    void checkInterrupt() override {}
    // A typed answer spelt again in the terminal's character set, as the player typed it: the form
    // in which a typed file name is handed to the file system.
    virtual std::string inTerminalCharset(std::string_view cp437) const = 0;
};

// The screen being drawn and the terminal that shows it and reads the answers.
struct Console {
    Screen screen;
    Terminal& terminal;
    // Where Esc leads back to from the questions being asked ("the pilot screen"): it leaves them
    // in a field editor, while it runs; empty where Esc leaves nothing.
    std::string_view escapeLeadsTo = {};
    // The help of the questions being asked; none gives the help every answer shares.
    const HelpPage* help = nullptr;
};

}  // namespace varnok
