#pragma once
// What the command line asks of the program: the full-screen editor on a game folder, one of the
// roster commands, or a text and an exit.
#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_rows.h"

namespace varnok {

constexpr int USAGE_STATUS = 2;

// The parsed command line: what to do and where.
struct CommandLine {
    enum class Action { edit, command, showText, refuse };
    Action action = Action::edit;
    std::filesystem::path gameFolder{"."};
    // Whether the game folder was named (-C, or the editor's argument), or is the current folder.
    bool gameFolderGiven = false;
    // The command to run; for showText and refuse, the row of the command the text is about, if any.
    RosterCommand command;
    // For showText: the help or the version. For refuse: what was wrong, without the program name.
    std::string text;
};

CommandLine parseCommandLine(int argc, char* argv[]);

// The name the program gives itself in its messages.
inline constexpr const char* PROGRAM_NAME = "varnok-roster";
// A line on standard error: the program name, then message.
std::string messageLine(const std::string& message);
// The lines written to standard error when the command line is refused: why (after the
// command's name when row is one), the usage line and where to find more.
std::string refusalText(const CommandRow* row, const std::string& message);
// The help of a command, or of the program when row is none.
std::string helpText(const CommandRow* row);
// An option of a command as typed ("--backup"), and whether a value follows it.
struct CommandOption {
    std::string name;
    bool takesValue = false;
};
// The options a command takes: "--no-backup", "-h", "--help".
std::vector<CommandOption> commandOptions(const CommandRow& row);

// Why folder cannot be the game folder (missing, or not a folder); empty when it can.
// Whether roster.dat is there is the editor's own question, asked at its start.
std::string gameFolderRefusal(const std::filesystem::path& folder);

}  // namespace varnok
