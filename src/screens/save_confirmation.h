#pragma once
// The question that stands between an edited pilot and its slot in "roster.dat".
#include <optional>
#include <string>

#include "base/failure.h"
#include "roster/game_folder.h"
#include "roster/records.h"
#include "roster/roster_file.h"
#include "screens/session.h"
#include "tui/terminal.h"

namespace varnok {

// How a save went: whether the slot was written, and if so whether the player chose to write it
// without a backup, and what the chain of backups held that is no backup (said when the backup
// was made all the same).
struct SaveResult {
    bool written = false;
    bool withoutBackup = false;
    std::string backupNotice;
    // The roster's close that failed after the slot was written and flushed.
    std::optional<IoFailure> closeFailure;
};

// Asks "Are you sure you want to change this pilot record?"; on Y writes the slot. A backup that
// cannot be made is told, and the slot is only written without it after another yes; a slot
// changed on disk since saveGuard's load is only overwritten after a yes too. Whatever is not
// saved stays in the records.
SaveResult savePilot(Console& console, const GameFolder& folder, const PilotRecord& pilot, const WingmanTable& wingmen,
                     int slot, SaveGuard& saveGuard);
// The same for a chosen pilot, returning whether it was written: the run remembers whether it has
// made its backup and what it wrote, and the pilot what its slot holds after the save. A close of
// the roster that fails after the slot was written is noted as a save, and then thrown.
bool savePilot(Session& session, LoadedPilot& loaded);

}  // namespace varnok
