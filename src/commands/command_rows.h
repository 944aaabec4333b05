#pragma once
// The roster commands, one row each: the help, the parse and the completion all read their rows,
// so that a new command is one row and the functions it names.
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/charset.h"
#include "base/environment.h"
#include "roster/game_folder.h"

namespace CLI {
class App;
}

namespace varnok {

struct CommandRow;
struct RosterCommand;

// What runs a command on the game folder (its files found) once its words are read, and gives the
// exit status.
using CommandRun = std::function<int(const GameFolder& folder, const RosterCommand& command, const Charset& charset)>;

// One roster command, what its words asked for, and what the whole program knows of its start.
struct RosterCommand {
    const CommandRow* row = nullptr;
    // The command's run, its arguments bound; none for a command the command line answers itself
    // (help).
    CommandRun run;
    // help's COMMAND: the command whose help is asked for (empty for the program's).
    std::string helpTopic;
    // The words after the command's name as they were typed, "--" included: what the same command
    // on another game folder is given.
    std::vector<std::string> typedWords{};
    // Whether the game folder was named with -C, where game folders are then looked for below it.
    bool gameFolderGiven = false;
    // The environment read at the start: folders reads DOSBox's configuration under its home.
    Environment environment{};
    // Whether standard output is a terminal, where folders shows a name that holds controls quoted.
    bool outputIsTerminal = false;
};

// What a word of a command is, so that the shells' completion offers words of that kind.
enum class WordKind {
    none,
    slot,     // a slot number, 1 to 6
    change,   // a slot number, or KEY=VALUE with the labels of KEY as values
    path,     // a file, as the shell completes files
    backup,   // a backup generation that exists in the game folder
    command,  // the name of a command
};

// A command: what its help says of it, how its words are read, and what runs it.
struct CommandRow {
    std::string_view name;
    // The words after the name in its usage line: "[--no-backup] SLOT... KEY=VALUE...".
    std::string_view synopsis;
    // One line, as both the program's help and the command's own show it.
    std::string_view description;
    // Lines the command's help gives after its arguments and options; may be empty.
    std::string_view details;
    // Declares the command's arguments and options, which fill in the command's own arguments as
    // they are read, and gives what runs the command on them (none for help, which fills in
    // command's helpTopic); a word that cannot be one of them throws CommandUsage.
    CommandRun (*declare)(CLI::App& app, RosterCommand& command);
    // What its arguments are, and the values of its options that take one (diff's --backup N).
    WordKind arguments = WordKind::none;
    WordKind optionValues = WordKind::none;
    // A command for the program's own use (the completion's): the help, the manual page and the
    // completion of command names leave it out.
    bool hidden = false;
    // Whether the command works in a game folder: for one that does not (folders looks for game
    // folders, keys and schema describe any roster) no roster is looked for, and -C, which an alias
    // may give every command, is checked as a folder and then left alone.
    bool inGameFolder = true;
    // The one status the command ends with for any trouble, whatever it is (diff's 2, as diff(1)
    // gives); none when each kind of trouble has its own.
    std::optional<int> troubleStatus{};
};

// Every command, in the order the help lists them.
std::span<const CommandRow* const> commandRows();
// The commands a player is told of, in the same order: every row but the hidden ones.
std::vector<std::reference_wrapper<const CommandRow>> listedCommandRows();
// The row of the command named name, or none.
const CommandRow* findCommandRow(std::string_view name);

// A word of the command line that a command cannot take: a usage error (status 2).
struct CommandUsage : std::runtime_error {
    explicit CommandUsage(const std::string& why) : std::runtime_error(why) {}
};

}  // namespace varnok
