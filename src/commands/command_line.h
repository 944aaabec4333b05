#pragma once
// What the command line asks of the program: the full-screen editor on a game folder, one of the
// roster commands, or a text and an exit.
#include <filesystem>
#include <string>
#include <vector>

namespace varnok {

constexpr int USAGE_STATUS = 2;

// The roster commands, each run once on the game folder without the full screen.
enum class CommandKind { list, show, dump, apply, set, diff, restore };

// One roster command and what it was given.
struct RosterCommand {
    CommandKind kind = CommandKind::list;
    // The slots named, 0 to 5, in the order given (show, dump, set).
    std::vector<int> slots;
    // The KEY=VALUE words of set, as typed.
    std::vector<std::string> assignments;
    // The JSON file of apply ("-" for standard input), or the roster diff compares with (empty
    // for a backup).
    std::string file;
    // The backup generation restore puts back and diff compares with: 0, the newest, to 9.
    int generation = 0;
    // Writing commands: go on when the backup cannot be made.
    bool noBackup = false;
};

// The parsed command line: what to do and where.
struct CommandLine {
    enum class Action { edit, command, showText, refuse };
    Action action = Action::edit;
    std::filesystem::path gameFolder{"."};
    RosterCommand command;
    // For showText: the help or the version. For refuse: what was wrong, without the program name.
    std::string text;
};

CommandLine parseCommandLine(int argc, char* argv[]);

// The name the program gives itself in its messages.
inline constexpr const char* PROGRAM_NAME = "varnok-roster";
// The name of a command, as typed.
std::string commandName(CommandKind kind);
// Every command's name, in the order the help lists them.
std::vector<std::string> commandNames();
// A line of complaint on standard error: the program name, then complaint.
std::string messageLine(const std::string& complaint);
// The lines written to standard error when the command line is refused: the complaint, the
// synopsis and where to find more.
std::string refusalText(const std::string& complaint);

// A complaint when folder cannot be the game folder (missing, or not a folder); empty when it can.
// Whether roster.dat is there is the editor's own question, asked at its start.
std::string gameFolderRefusal(const std::filesystem::path& folder);

} // namespace varnok
