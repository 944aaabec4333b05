// The program's entry: picks the terminal, runs the editor in the current folder, and turns a
// failure into its line and exit status.
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "console/failure.h"
#include "console/line_terminal.h"
#include "console/program.h"

int main() {
    LineTerminal terminal(stdin, stdout);
    Console console{Screen{}, terminal};
    Program program{console, GameFolder{std::filesystem::path(".")}};
    try {
        return runProgram(program);
    } catch (const IoFailure& failure) {
        std::fflush(stdout);
        std::cerr << failureLine(failure) << std::endl;
        return failure.code;
    } catch (const Interrupted&) {
        return INTERRUPTED_STATUS;
    }
}
