#pragma once
// The roster commands: each runs once on the game folder, writes its text to standard output and
// says what went wrong on standard error.
#include <string>
#include <vector>

#include "base/charset.h"
#include "base/environment.h"
#include "base/failure.h"
#include "commands/command_line.h"
#include "roster/game_folder.h"

namespace varnok {

// Finds the game files of folder and runs command there, its texts shown and typed in charset
// (JSON is UTF-8 always), and returns the exit status: 0 done, 1 refused, 3 the files said no (a
// failure to read or write included), each but 0 with one line on standard error; diff gives
// diff(1)'s 0 the same, 1 different and 2 for any trouble.
int runRosterCommand(GameFolder folder, const RosterCommand& command, const Charset& charset);

// How many game folders found through DOSBox the start-up names when there is no roster to edit.
constexpr std::size_t FOLDERS_NAMED_MOST = 3;
// The lines the editor leaves in the shell when the roster of folder could not be opened: why
// (refusal), how to name the game folder, and up to FOLDERS_NAMED_MOST other game folders that the
// player's DOSBox mounts, each a command to copy.
std::vector<std::string> unopenedRosterLines(const std::filesystem::path& folder, const std::string& refusal,
                                             const Environment& environment);

// A line on standard error from command: the program name, the command, message.
std::string commandMessageLine(const RosterCommand& command, const std::string& message);

// A failure as a command's message says it: what failed, a colon, the system's reason.
std::string failureMessage(const IoFailure& failure);

}  // namespace varnok
