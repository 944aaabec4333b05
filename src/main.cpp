// The program's entry: reads the command line, then runs the roster command it names, or picks the
// terminal and runs the editor on the game folder; turns a failure into its line and exit status.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "base/charset.h"
#include "base/end_signals.h"
#include "base/environment.h"
#include "base/failure.h"
#include "base/standard_streams.h"
#include "base/user_accounts.h"
#include "commands/command_line.h"
#include "commands/command_refusal.h"
#include "commands/game_folder_choice.h"
#include "commands/game_folder_lines.h"
#include "commands/roster_commands.h"
#include "screens/program.h"
#include "tui/curses_terminal.h"
#include "tui/line_terminal.h"

using namespace varnok;

#if defined(__SANITIZE_ADDRESS__)
// ncurses keeps the state it made for a terminal type it could not start for the rest of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:new_prescr\n"; }
#endif

namespace {

// Says why the program stops, after whatever the screen still holds, and gives its exit status.
int stopWith(const IoFailure& failure, const Charset& charset) {
    std::fflush(stdout);
    std::cerr << withoutControlBytes(failureLine(failure), charset) << std::endl;
    return failure.code;
}

// The only reading of the environment's variables the program does itself, once at its start.
Environment readEnvironment() {
    return environmentFrom(
        [](std::string_view name) -> std::optional<std::string> {
            const char* value = std::getenv(std::string(name).c_str());
            return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
        },
        homeFolderOfThisUser);
}

// Says in the shell why the roster could not be opened, and which game folders were found from
// search. The terminal is the shell's by now, and Ctrl-C stops the search for them; returns
// whether it did.
bool tellUnopenedRoster(const Session& session, const FolderSearchStart& search, const Charset& charset) {
    if (session.rosterRefusal.reason.empty())
        return false;
    std::fflush(stdout);
    std::cerr << withoutControlBytes(unopenedRosterLine(session.folder.dir, session.rosterRefusal, charset), charset)
              << std::endl;
    try {
        InterruptSignalHeld interrupts;
        for (const std::string& line :
             gameFolderCommandLines(session.folder.dir, search, {}, session.environment, charset, interrupts))
            std::cerr << withoutControlBytes(line, charset) << '\n';
    } catch (const Interrupted&) {
        return true;
    }
    std::cerr << std::flush;
    return false;
}

// Tells the shell which game folder was chosen for the player, when one was.
void tellEditedFolder(const std::string& editing) {
    if (editing.empty())
        return;
    std::fflush(stdout);
    std::cerr << editing << std::endl;
}

// Tells the shell what the run wrote, one line a write, after the screen's last output.
void tellWritesDone(const std::vector<std::string>& writesDone, const Charset& charset) {
    std::fflush(stdout);
    for (const std::string& line : writesDone)
        std::cerr << messageLine(withoutControlBytes(line, charset));
    std::cerr << std::flush;
}

// Runs the editor on terminal; giveBackTerminal(tellShell) gives the real terminal back and then
// runs tellShell, before anything else is printed outside the screen: what the run wrote, and why
// the roster could not be opened, are told however the run ends, before a failure's line.
// editing, when not empty, is told first: the line that names the game folder chosen for the player;
// search is where the game folders named without a roster are looked for.
template <typename Restore>
int runEditor(Terminal& terminal, const GameFolder& folder, const FolderSearchStart& search,
              const Environment& environment, const Charset& charset, const std::string& editing,
              Restore giveBackTerminal) {
    Console console{Screen{}, terminal};
    Session session{console, folder, environment};
    bool searchInterrupted = false;
    const auto restoreTerminal = [&] {
        giveBackTerminal([&] {
            tellEditedFolder(editing);
            tellWritesDone(session.writesDone, charset);
            if (!session.changesLost.empty())
                tellWritesDone({session.changesLost}, charset);
            searchInterrupted = tellUnopenedRoster(session, search, charset);
        });
    };
    try {
        int status = runProgram(session);
        restoreTerminal();
        return searchInterrupted ? INTERRUPTED_STATUS : status;
    } catch (const IoFailure& failure) {
        restoreTerminal();
        return stopWith(failure, charset);
    } catch (const Interrupted&) {
        restoreTerminal();
        return INTERRUPTED_STATUS;
    } catch (const std::bad_alloc&) {
        // The terminal is given back whatever ends the run.
        restoreTerminal();
        return stopWith(IoFailure(ENOMEM, "out of memory"), charset);
    } catch (const std::exception& fault) {
        restoreTerminal();
        return stopWith(IoFailure(EXIT_FAILURE, fault.what()), charset);
    }
}

// Writes the help or the version; an output that cannot take it is the files saying no.
int writeHelpText(const CommandLine& command, const Charset& charset) {
    try {
        writeStandardOutput(command.text);
        return EXIT_SUCCESS;
    } catch (const StandardOutputGone&) {
        endByBrokenPipe();
    } catch (const IoFailure& failure) {
        const std::string message = withoutControlBytes(failureMessage(failure), charset);
        std::cerr << (command.command.row ? commandMessageLine(command.command, message) : messageLine(message))
                  << std::flush;
        return FILES_REFUSED_STATUS;
    }
}

// Refuses the command line, or a game folder that is no folder, before any terminal is taken.
int refuse(const std::string& text) {
    std::cerr << text << std::flush;
    return USAGE_STATUS;
}

}  // namespace

int main(int argc, char* argv[]) {
    keepStandardDescriptorsTaken();
    // A reader of the screen dumps that goes away makes the next write fail with EPIPE, which then
    // stops the editor with its failure line, where the signal would end it without a word; a
    // command raises it itself once its work is whole (endByBrokenPipe).
    std::signal(SIGPIPE, SIG_IGN);
    // A file grown past the size limit fails its write (EFBIG) the same way, where the signal would
    // end the editor without restoring the terminal.
    std::signal(SIGXFSZ, SIG_IGN);
    // Texts are shown and typed in the character set of the player's locale.
    const Charset charset = localeCharset();
    CommandLine command = parseCommandLine(argc, argv);
    switch (command.action) {
    case CommandLine::Action::showText: return writeHelpText(command, charset);
    case CommandLine::Action::refuse:
        return refuse(refusalText(command.command.row, withoutControlBytes(command.text, charset)));
    case CommandLine::Action::edit:
    case CommandLine::Action::command: break;
    }
    // The game folder is never made the working directory: a relative report path the player types
    // is taken from the folder the command was started in.
    if (std::string why = gameFolderRefusal(command.gameFolder); !why.empty())
        return refuse(messageLine(withoutControlBytes(why, charset)));
    GameFolder folder{command.gameFolder};
    const Environment environment = readEnvironment();
    // Only here is the choice made between a command and the full screen.
    if (command.action == CommandLine::Action::command) {
        command.command.environment = environment;
        command.command.outputIsTerminal = ::isatty(STDOUT_FILENO) != 0;
        return runRosterCommand(folder, command.command, charset);
    }
    // Only a player at a terminal has a folder chosen: a script edits where it was told.
    const FolderSearchStart search{.dir = command.gameFolder, .given = command.gameFolderGiven};
    std::string editing;
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
        NoInterrupts beforeTheScreen;
        if (const std::optional<ChosenGameFolder> chosen =
                onlyGameFolder(command.gameFolder, command.gameFolderGiven, environment, beforeTheScreen)) {
            folder = GameFolder{chosen->folder};
            editing = editingLine(*chosen, charset);
            tellEditedFolder(editing);
        }
        if (std::unique_ptr<CursesTerminal> curses = openCursesTerminal(charset, environment.noColour))
            return runEditor(*curses, folder, search, environment, charset, editing,
                             [&](const std::function<void()>& tellShell) { curses->restore(tellShell); });
        // A player at a terminal is told why the screen is not drawn in full, before it starts.
        std::cerr << messageLine(withoutControlBytes(fullScreenRefusal() + "; using line mode", charset)) << std::flush;
    }
    LineTerminal terminal(stdin, stdout, charset);
    return runEditor(terminal, folder, search, environment, charset, editing,
                     [](const std::function<void()>& tellShell) { tellShell(); });
}
