#pragma once
// The roster commands: each runs once on the game folder, writes its text to standard output and
// says what it refuses on standard error.
#include "base/charset.h"
#include "commands/command_line.h"
#include "roster/game_folder.h"

namespace varnok {

// Runs command on the roster in folder, its texts shown and typed in charset (JSON is UTF-8
// always), and returns the exit status: 0 done, 1 refused (one line on standard error), or for
// diff 1 when the rosters differ and 2 when one cannot be read (one line on standard error).
// Any other input/output failure is left to the caller, as an IoFailure.
int runRosterCommand(const GameFolder& folder, const RosterCommand& command, const Charset& charset);

} // namespace varnok
