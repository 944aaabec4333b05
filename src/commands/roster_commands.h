#pragma once
// The roster commands: each runs once on the game folder, writes its text to standard output and
// says what went wrong on standard error.
#include <string>
#include <vector>

#include "base/charset.h"
#include "base/environment.h"
#include "base/failure.h"
#include "base/interruption.h"
#include "commands/command_line.h"
#include "roster/game_folder.h"
#include "roster/roster_access.h"

namespace varnok {

// Finds the game files of folder and runs command there, its texts shown and typed in charset
// (JSON is UTF-8 always), and returns the exit status: 0 done, 1 refused, 3 the files said no (a
// failure to read or write included), each but 0 with one line on standard error; diff gives
// diff(1)'s 0 the same, 1 different and 2 for any trouble.
int runRosterCommand(GameFolder folder, const RosterCommand& command, const Charset& charset);

// How many game folders found through DOSBox the start-up names when there is no roster to edit.
constexpr std::size_t FOLDERS_NAMED_MOST = 3;
// The first line the editor leaves in the shell when the roster of folder could not be opened:
// why (refusal, a chmod to run quoted as a shell takes it in charset), and how to name the game
// folder.
std::string unopenedRosterLine(const std::filesystem::path& folder, const RosterRefusal& refusal,
                               const Charset& charset);
// The lines that follow it: up to FOLDERS_NAMED_MOST other game folders that the player's DOSBox
// mounts, each a command to copy that names that very folder when pasted, its name quoted for a
// shell in charset. The search asks interrupts between folders.
std::vector<std::string> otherGameFolderLines(const std::filesystem::path& folder, const Environment& player,
                                              const Charset& charset, InterruptSource& interrupts);

// A line on standard error from command: the program name, the command, message.
std::string commandMessageLine(const RosterCommand& command, const std::string& message);

// A failure as a command's message says it: what failed, a colon, the system's reason.
std::string failureMessage(const IoFailure& failure);

}  // namespace varnok
