#pragma once
// What the commands say: their texts on standard output, a line at a time in the locale's set,
// and their messages and refusals on standard error.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/charset.h"
#include "base/environment.h"
#include "base/failure.h"
#include "base/interruption.h"
#include "commands/command_refusal.h"
#include "commands/command_rows.h"
#include "roster/roster_access.h"

namespace varnok {

// Writes lines of code page 437 to standard output through the same encoder as the screens, each
// ended by a line feed, so that a line end stored in a name shows as its glyph instead of ending
// the line.
void writeLines(const std::vector<std::string>& cp437Lines, const Charset& charset);

// A line on standard error from command: the program name, the command, message.
std::string commandMessageLine(const RosterCommand& command, const std::string& message);

// Says, after a write that went through, what the player should know of the backups (nothing for
// an empty notice).
void tellNotice(const RosterCommand& command, const std::string& notice, const Charset& charset);

// A failure as a command's message says it: what failed, a colon, the system's reason.
std::string failureMessage(const IoFailure& failure);

// Says on standard error why command ends, and what the details add on lines of their own, and
// gives its status (the row's trouble status, when it has one). A refused input is told within
// the terminal's width, what the files said in one line.
int endWith(const RosterCommand& command, int status, const std::string& why, const Charset& charset,
            const std::vector<std::string>& details = {});
// Ends with a refusal, its message and details shown in the locale's set by shown.
int endWithRefusal(const RosterCommand& command, const CommandRefusal& refusal, const Charset& charset,
                   const std::function<std::string(const std::string&)>& shown);

}  // namespace varnok
