#pragma once
// The terminal used when standard input and output are both a terminal: full screen through ncurses.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/charset.h"
#include "tui/terminal.h"
#include "tui/terminal_colours.h"

struct screen;  // ncurses' SCREEN

namespace varnok {

// Shows the Screen on the real terminal and reads answers there with line editing.
// Keys while an answer is typed: printable characters, Backspace, Delete, Left, Right, Home, End,
// Ctrl-U (erases what stands before the cursor), Ctrl-L (draws the whole screen again), Enter,
// Esc where it leaves the question, and F1, which shows the question's help until a key is pressed;
// typed bytes are decoded in the charset, and one it cannot decode is refused with a beep, one for a
// run of refused characters read while more input is waiting (a paste);
// Ctrl-C or SIGINT throws Interrupted; Ctrl-D on an empty line, a hang-up (SIGHUP) or the end of
// input throws IoFailure(READ_PAST_END); SIGTERM, SIGQUIT and every other signal that would end the
// program throw Interrupted and are passed on by restore().
// A terminal of 24 rows shows the 24 of the screen's 25 rows that matter: a blank edge row is left
// out, and the row the answer is typed on is always shown.
class CursesTerminal : public Terminal {
public:
    // Takes over the terminal; use openCursesTerminal, which reports a terminal curses cannot drive.
    CursesTerminal(screen* cursesScreen, TerminalLook look, const Charset& charset);
    ~CursesTerminal() override;
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;

    std::string readLine(const Screen& screen, const HelpPage& help) override;
    // Esc leaves the question, whatever was typed.
    std::optional<std::string> readLeavableLine(const Screen& screen, const HelpPage& help) override;
    // Throws as readLine would for a termination request, or for Ctrl-C among the keys typed since
    // the last read; the other keys are kept for the next read, in their order.
    void checkInterrupt() override;
    // Shows the final screen and keeps it to leave it in the shell when the terminal is restored.
    void showFinal(const Screen& screen) override;
    std::string inTerminalCharset(std::string_view cp437) const override;
    // Gives the terminal back to the shell; the final screen's non-empty rows, if there is one, are
    // then printed in their colours so the last thing shown stays visible, and tellShell runs.
    // Safe to call twice. From here on Ctrl-C and Ctrl-Z no longer reach the program; a SIGTERM
    // (or another ending signal) received earlier ends it now, as that signal, after tellShell.
    void restore(const std::function<void()>& tellShell = {});

private:
    screen* cursesScreen;
    TerminalLook look;
    Charset charset;
    bool active = true;
    std::optional<Screen> finalScreen;
    // Keys taken while looking for Ctrl-C during a long read, in the order they came.
    std::string typedAhead;

    void handBackTypedAhead();
    // Reads a line; Esc gives nothing where escapeLeaves, and is dropped elsewhere.
    std::optional<std::string> readLineLeftBy(const Screen& screen, const HelpPage& help, bool escapeLeaves);
    // Shows the help page until a key is pressed; the key does nothing else. Ctrl-C still interrupts.
    void showHelpUntilKey(const HelpPage& help);
};

// Starts curses on standard input and output, showing and reading text in charset, the set of the
// locale curses runs in, without colours when noColour (NO_COLOR) says so; empty when the terminal
// type is unknown to curses or cannot place the cursor (line mode serves those).
std::unique_ptr<CursesTerminal> openCursesTerminal(const Charset& charset, bool noColour);
// Why openCursesTerminal gave no terminal, for the player: `the terminal "foo" is unknown`.
std::string fullScreenRefusal();

}  // namespace varnok
