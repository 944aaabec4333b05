// The program's entry: picks the terminal, runs the editor in the current folder, and turns a
// failure into its line and exit status.
#include <cerrno>
#include <cstdio>
#include <new>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <unistd.h>

#include "base/cp437.h"
#include "tui/curses_terminal.h"
#include "base/failure.h"
#include "tui/line_terminal.h"
#include "screens/program.h"

using namespace varnok;

#if defined(__SANITIZE_ADDRESS__)
// ncurses keeps the state it made for a terminal type it could not start for the rest of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:new_prescr\n"; }
#endif

namespace {

// A failure line can quote a typed path: control bytes in it are shown as their glyphs instead.
std::string withoutControlBytes(const std::string& line) {
    std::string shown;
    for (char c : line) {
        auto byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte == 0x7F ? encodeUtf8(cp437ToUnicode(byte)) : std::string(1, c);
    }
    return shown;
}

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
        std::cerr << withoutControlBytes(failureLine(failure)) << std::endl;
        return failure.code;
    } catch (const Interrupted&) {
        restoreTerminal();
        return INTERRUPTED_STATUS;
    } catch (const std::bad_alloc&) {
        // The terminal is given back whatever ends the run.
        restoreTerminal();
        std::fflush(stdout);
        std::cerr << failureLine(IoFailure(ENOMEM, "out of memory")) << std::endl;
        return ENOMEM;
    } catch (const std::exception& fault) {
        restoreTerminal();
        std::fflush(stdout);
        std::cerr << withoutControlBytes(failureLine(IoFailure(EXIT_FAILURE, fault.what()))) << std::endl;
        return EXIT_FAILURE;
    }
}

// A file opened into a closed standard descriptor would be read as the keyboard or written as the
// screen: the roster itself, if it came first. /dev/null takes their places instead.
void keepStandardDescriptorsTaken() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (::fcntl(fd, F_GETFD) == -1 && ::open("/dev/null", O_RDWR) == -1)
            return;
}

} // namespace

int main() {
    keepStandardDescriptorsTaken();
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
        if (std::unique_ptr<CursesTerminal> curses = openCursesTerminal())
            return runEditor(*curses, [&] { curses->restore(); });
    }
    LineTerminal terminal(stdin, stdout);
    return runEditor(terminal, [] {});
}
