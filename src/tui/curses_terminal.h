#pragma once
// The terminal used when standard input and output are both a terminal: full screen through ncurses.
#include <memory>
#include <optional>
#include <string>

#include "tui/terminal.h"

struct screen;  // ncurses' SCREEN

namespace varnok {

// Shows the Screen on the real terminal and reads answers there with line editing.
// Keys while an answer is typed: printable characters, Backspace, Delete, Left, Right, Home, End,
// Ctrl-U (erases what stands before the cursor), Enter; Ctrl-C throws Interrupted; Ctrl-D on an
// empty line, a hang-up or the end of input throws IoFailure(READ_PAST_END).
struct CursesTerminal : Terminal {
    // Takes over the terminal; use openCursesTerminal, which reports a terminal curses cannot drive.
    explicit CursesTerminal(screen* cursesScreen);
    ~CursesTerminal() override;
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;

    std::string readLine(const Screen& screen) override;
    // Shows the final screen and keeps it to leave it in the shell when the terminal is restored.
    void showFinal(const Screen& screen) override;
    // Gives the terminal back to the shell; the final screen's non-empty rows, if there is one, are
    // then printed in their colours so the last thing shown stays visible. Safe to call twice.
    void restore();

    screen* cursesScreen;
    bool active = true;
    std::optional<Screen> finalScreen;
};

// Starts curses on standard input and output; empty when the terminal type is unknown to curses.
std::unique_ptr<CursesTerminal> openCursesTerminal();

} // namespace varnok
