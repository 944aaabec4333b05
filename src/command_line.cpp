/*
 * Turns the program's arguments into a CommandLine and builds the texts for help, version and
 * refusals. parseCommandLine returns at the first option, since each one either asks for a text or
 * is refused, and otherwise takes at most one operand as the game folder. It prints nothing
 * itself: action tells the caller what to do, and a refusal's complaint is worded to go into
 * refusalText. gameFolderComplaint is a separate step that asks the file system about the folder.
 */
#include "command_line.h"

#include <getopt.h>

#include <system_error>

#ifndef VARNOK_VERSION
#error "VARNOK_VERSION must name the version (set by the build)"
#endif

namespace varnok {
namespace {

constexpr const char* PROGRAM_NAME = "varnok-roster";
constexpr const char* SYNOPSIS = "Usage: varnok-roster [-h] [-V] [GAME_FOLDER]\n";

// With flag null, getopt_long returns val, so a long option reaches the same case as its letter.
// The row with a null name ends the table.
constexpr option LONG_OPTIONS[] = {
    {.name = "help", .has_arg = no_argument, .flag = nullptr, .val = 'h'},
    {.name = "version", .has_arg = no_argument, .flag = nullptr, .val = 'V'},
    {.name = nullptr, .has_arg = 0, .flag = nullptr, .val = 0},
};

CommandLine asking(CommandLine::Action action, std::string complaint = {}) {
    // gameFolder is left empty instead of the default ".", as only edit needs a folder.
    return {.action = action, .gameFolder = {}, .complaint = std::move(complaint)};
}

// getopt_long leaves optopt 0 for a long option it does not know and the option's own letter for
// a long option given a value it does not take; either way the whole word was consumed.
std::string invalidOption(char* argv[]) {
    // 'h' and 'V' are valid letters without values, so they land in optopt only through a word
    // like "--help=all", which is then quoted whole. For an unknown letter in a cluster such as
    // "-xh", optind has not yet passed the word, and argv[optind - 1] would be the word before it;
    // so the letter alone is named.
    bool shortOption = optopt != 0 && optopt != 'h' && optopt != 'V';
    std::string option = shortOption ? std::string{'-', static_cast<char>(optopt)} : std::string(argv[optind - 1]);
    return "invalid option '" + option + "'";
}

} // namespace

// Works through getopt's global optind, which is not reset here, so it counts on no earlier scan
// in the process.
CommandLine parseCommandLine(int argc, char* argv[]) {
    // The complaints are the program's own, with its fixed name, not getopt's.
    opterr = 0;
    for (int option; (option = ::getopt_long(argc, argv, "hV", LONG_OPTIONS, nullptr)) != -1;) {
        switch (option) {
        case 'h':
            return asking(CommandLine::Action::showHelp);
        case 'V':
            return asking(CommandLine::Action::showVersion);
        default:
            return asking(CommandLine::Action::refuse, invalidOption(argv));
        }
    }
    // Without options or operands the defaults stand: edit, in the folder ".".
    CommandLine command;
    if (optind < argc)
        command.gameFolder = argv[optind++];
    // optind has moved past the folder, so anything still there is one operand too many: for "a b"
    // the complaint names 'b'.
    if (optind < argc)
        return asking(CommandLine::Action::refuse, "unexpected argument '" + std::string(argv[optind]) + "'");
    return command;
}

std::string helpText() {
    return "Usage: varnok-roster [OPTION]... [GAME_FOLDER]\n"
           "Edit the pilots in the roster of the VARNOK helicopter simulation, full-screen.\n"
           "\n"
           "GAME_FOLDER is the folder that holds roster.dat (the current folder by default).\n"
           "The game files are there: roster.dat and its backup roster.dat.bak,\n"
           "vnokwing.dat (made when missing) and varnok.dat (only its size is read).\n"
           "A relative path typed for a report is taken from the current folder,\n"
           "not from GAME_FOLDER.\n"
           "\n"
           "Options:\n"
           "  -h, --help     show this help and exit\n"
           "  -V, --version  show the version and exit\n"
           "  --             end the options, so that GAME_FOLDER may begin with '-'\n"
           "\n"
           "Exit status: 0 after the farewell screen, or when there is no roster.dat to\n"
           "open; 2 for a wrong command line or a GAME_FOLDER that is not a folder; 130\n"
           "after Ctrl-C; 143 after SIGTERM; otherwise the code of the input/output failure\n"
           "that stopped the editor (100 for the end of the input or a hang-up).\n"
           "\n"
           "See the manual page varnok-roster(1) for the whole story.\n";
}

std::string versionText() { return std::string(PROGRAM_NAME) + " " + VARNOK_VERSION + "\n"; }

std::string complaintLine(const std::string& complaint) { return std::string(PROGRAM_NAME) + ": " + complaint + "\n"; }

std::string refusalText(const std::string& complaint) {
    // SYNOPSIS brings its own line end, as complaintLine does, so the three lines need no
    // separators.
    return complaintLine(complaint) + SYNOPSIS + "Try 'varnok-roster --help' for more information.\n";
}

std::string gameFolderComplaint(const std::filesystem::path& folder) {
    std::error_code error;
    // This overload reports a failure through error instead of throwing. It follows links, so a
    // link to a folder passes.
    std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (error)
        return "cannot use game folder '" + folder.string() + "': " + error.message();
    // The status call succeeded here, so there is no system message to quote and the reason is
    // spelled out.
    if (!std::filesystem::is_directory(status))
        return "cannot use game folder '" + folder.string() + "': Not a directory";
    return {};
}

} // namespace varnok
