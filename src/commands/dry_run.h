#pragma once
// What --dry-run of set, apply and restore says: each change the write would make, field by field
// as diff shows it, with nothing written.
#include <string>

#include "base/charset.h"
#include "commands/command_rows.h"
#include "roster/game_folder.h"
#include "roster/roster_transaction.h"

namespace varnok {

// What a dry run says when the write would change nothing.
inline constexpr std::string_view NOTHING_WOULD_CHANGE = "nothing would change";

// Prints on standard output, slot after slot, the line of each field the prepared write would
// change, `slot 2 rank: "1LT" -> "CPT"`, as diff prints it; or, when nothing would change, says
// unchanged on standard error, as the write says it wrote nothing. Refuses a roster another
// program kept locked as the write would (the outcomes only a restore meets are its own to tell).
void showPreparedWrite(const RosterCommand& command, const PreparedWrite& prepared, const std::string& unchanged,
                       const Charset& charset);

}  // namespace varnok
