// folders [-z]: the game folders found through DOSBox.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <memory>

#include "base/end_signals.h"
#include "base/shell_words.h"
#include "base/standard_streams.h"
#include "commands/every_command.h"
#include "roster/game_folder_search.h"

namespace varnok {
namespace {

// The words of folders.
struct FoldersArguments {
    bool nulEnded = false;  // -z: each folder ended by a 0 byte and written as it is, even on a terminal
};

// Folder names are bytes the locale may not decode: into a pipe they go out as they are, as ls
// writes them there. On a terminal, a name that holds controls or such bytes is shown quoted as a
// shell would take it back, so that it neither acts on the terminal nor looks like another
// folder; -z asks for the bytes themselves wherever they go.
int listGameFolders(const RosterCommand& command, const FoldersArguments& arguments, const Charset& charset) {
    const bool quoting = command.outputIsTerminal && !arguments.nulEnded;
    std::string lines;
    // SIGINT and SIGTERM end a command where it stands: the search has nothing to ask.
    NoInterrupts uninterrupted;
    for (const auto& [name, place] : playerGameFolders(command.environment, uninterrupted).found) {
        lines += quoting && holdsUnshowable(name, charset) ? shellQuoted(name, charset) : name;
        lines += arguments.nulEnded ? '\0' : '\n';
    }
    writeStandardOutput(lines);
    return EXIT_SUCCESS;
}

CommandRun declareFolders(CLI::App& app, RosterCommand&) {
    auto arguments = std::make_shared<FoldersArguments>();
    app.add_flag("-z", arguments->nulEnded, "end each folder with a 0 byte, not a line end, and never quote it");
    return [arguments](const GameFolder&, const RosterCommand& command, const Charset& charset) {
        return listGameFolders(command, *arguments, charset);
    };
}

}  // namespace

extern const CommandRow FOLDERS_COMMAND = {
    .name = "folders",
    .synopsis = "[-z]",
    .description = "the game folders of DOSBox and the stores, one a line",
    .details = "The folders mounted in the [autoexec] sections of DOSBox's configuration files\n"
               "(DOSBox 0.74, DOSBox Staging, DOSBox-X) and those two levels below them that\n"
               "hold a roster.dat, then those in the install folders of GOG's installers,\n"
               "Heroic, Lutris and Steam. Exit status 0 whether or not any is found.\n"
               "On a terminal, a name holding control characters is quoted as $'...'; into a\n"
               "pipe each name is written as it is. -z is for 'xargs -0' and 'read -d \"\"'.\n",
    .declare = declareFolders,
    .inGameFolder = false,
};

}  // namespace varnok
