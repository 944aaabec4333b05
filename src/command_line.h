#pragma once
// What the command line asks of the program: the editor on a game folder, or a text and an exit.
#include <filesystem>
#include <string>

namespace varnok {

constexpr int USAGE_STATUS = 2;

// The parsed command line: what to do and, for the editor, where.
struct CommandLine {
    enum class Action { edit, showHelp, showVersion, refuse };
    Action action = Action::edit;
    std::filesystem::path gameFolder{"."};
    // For refuse: the line that says what was wrong, without the program name.
    std::string complaint;
};

CommandLine parseCommandLine(int argc, char* argv[]);

// The full help, for -h and --help.
std::string helpText();
// The one line for -V and --version: the program name and its version.
std::string versionText();
// A line of complaint on standard error: the program name, then complaint.
std::string complaintLine(const std::string& complaint);
// The lines written to standard error when the command line is refused: the complaint, the
// synopsis and where to find more.
std::string refusalText(const std::string& complaint);

// A complaint when folder cannot be the game folder (missing, or not a folder); empty when it can.
// Whether roster.dat is there is the editor's own question, asked at its start.
std::string gameFolderComplaint(const std::filesystem::path& folder);

} // namespace varnok
