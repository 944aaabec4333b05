// help [COMMAND]: the help of the program or of a command, which the command line gives.
#include <CLI/CLI.hpp>

#include "commands/every_command.h"

namespace varnok {
namespace {

// help's one word is read into the command itself: the command line answers it, before any
// game folder is looked at.
CommandRun declareHelp(CLI::App& app, RosterCommand& command) {
    app.add_option("COMMAND", command.helpTopic, "the command whose help to show");
    return {};
}

}  // namespace

extern const CommandRow HELP_COMMAND = {
    .name = "help",
    .synopsis = "[COMMAND]",
    .description = "this help, or the help of COMMAND",
    .details = "",
    .declare = declareHelp,
    .arguments = WordKind::command,
};

}  // namespace varnok
