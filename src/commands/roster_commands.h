#pragma once
// The roster commands: each runs once on the game folder, writes its text to standard output and
// says what went wrong on standard error.
#include "base/charset.h"
#include "commands/command_line.h"
#include "commands/command_messages.h"
#include "roster/game_folder.h"

namespace varnok {

// Finds the game files of folder and runs command there, its texts shown and typed in charset
// (JSON is UTF-8 always), and returns the exit status: 0 done, 1 refused, 3 the files said no (a
// failure to read or write included), each but 0 with one line on standard error; diff gives
// diff(1)'s 0 the same, 1 different and 2 for any trouble.
int runRosterCommand(GameFolder folder, const RosterCommand& command, const Charset& charset);

}  // namespace varnok
