#pragma once
// The copy of "roster.dat" a run makes before its first save, so that a save gone wrong can be undone
// by hand.
#include <optional>
#include <string>

#include "base/checked_file.h"
#include "roster/game_folder.h"

namespace varnok {

// Whether a write makes the backup first, or goes without one: a skipped backup is not tried.
enum class BackupChoice { required, skipped };

// Replaces the roster's backup (its name and ".bak": "roster.dat.bak", or "ROSTER.DAT.bak" for a
// roster found as ROSTER.DAT) with a copy of the open roster: it goes to a new temporary file of a
// fresh name beside it (".roster.dat.bak." and six random characters), is flushed to the disk and
// only then renamed over the old backup, so that at every moment one whole backup stands. Nothing
// that stands under any name is opened, written through or removed, and a backup name that is the
// roster itself (a link) is never replaced. Returns, when that cannot be done, a sentence naming
// the file that failed and why; nothing of the attempt is left behind then. A roster that cannot
// be read is a failure.
std::optional<std::string> replaceRosterBackup(const GameFolder& folder, const CheckedFile& roster);

} // namespace varnok
