// The program's entry: picks the terminal, runs the editor in the current folder, and turns a
// failure into its line and exit status.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <unistd.h>

#include "console/curses_terminal.h"
#include "console/failure.h"
#include "console/line_terminal.h"
#include "console/program.h"

namespace {

// Runs the editor on terminal; restoreTerminal gives the real terminal back before anything is
// printed outside the screen.
template <typename Restore>
int runEditor(Terminal& terminal, Restore restoreTerminal) {
    Console console{Screen{}, terminal};
    Program program{console, GameFolder{std::filesystem::path(".")}};
    try {
        int status = runProgram(program);
        restoreTerminal();
        return status;
    } catch (const IoFailure& failure) {
        restoreTerminal();
        std::fflush(stdout);
        std::cerr << failureLine(failure) << std::endl;
        return failure.code;
    } catch (const Interrupted&) {
        restoreTerminal();
        return INTERRUPTED_STATUS;
    }
}

} // namespace

int main() {
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
        if (std::unique_ptr<CursesTerminal> curses = openCursesTerminal())
            return runEditor(*curses, [&] { curses->restore(); });
    }
    LineTerminal terminal(stdin, stdout);
    return runEditor(terminal, [] {});
}
