#pragma once
// "roster.dat" on disk: the six stored names, and one slot loaded or written as a whole image.
// Every access opens the file for reading and writing, transfers what it needs in one positional
// read under its lock (and one write) and closes it again. Reads hold a shared advisory lock and
// saves an exclusive one, so that two copies of the editor never interleave a save with a load; a
// read whose lock another program holds too long reads without it, until two reads agree.
#include <array>
#include <chrono>
#include <string>

#include "base/checked_file.h"
#include "base/interruption.h"
#include "roster/game_folder.h"
#include "roster/records.h"
#include "roster/roster_backup.h"
#include "roster/roster_layout.h"
#include "roster/roster_slots.h"
#include "roster/roster_transaction.h"
#include "roster/slot_codec.h"

namespace varnok {

// Reads the six name rooms, in one read under the lock. A file that ends inside a name is
// READ_PAST_END.
// Like loadPilot, it waits up to lockPatience for another program's save, asking interrupts
// between the tries, and then reads without the lock: it only reads, and the simulation itself
// never locks.
StoredNames listPilotNames(const GameFolder& folder, InterruptSource& interrupts,
                           std::chrono::milliseconds lockPatience = LOCK_PATIENCE);

// Decodes slot (0 to 5) of "roster.dat" into pilot and wingmen, from one read of its bytes, and
// returns those bytes: what a later save compares the disk with.
SlotImage loadPilot(const GameFolder& folder, int slot, PilotRecord& pilot, WingmanTable& wingmen,
                    InterruptSource& interrupts, std::chrono::milliseconds lockPatience = LOCK_PATIENCE);

// Writes every field the editor owns into slot (0 to 5), and nothing else: the slot's bytes are
// read, the records encoded into them, and the image written back in one write, then flushed to
// the disk. A label that is no row of its table, or a number the file cannot hold, is not
// written: the slot keeps its byte. A file too short to hold the slot is WRITE_INCOMPLETE, and
// nothing is written. It is a roster transaction without a backup, as every write is one; a lock another
// program keeps past LOCK_PATIENCE is a failure (EWOULDBLOCK).
void writePilot(const GameFolder& folder, int slot, const PilotRecord& pilot, const WingmanTable& wingmen);

// What a run remembers of "roster.dat" between a load and its saves: the chosen slot's bytes as
// the load read them (or the last save wrote them), and whether the run has backed the file up;
// and, after a save that found the slot changed on disk, its bytes as that save found them.
struct SaveGuard {
    SlotImage slotOnDisk{};
    bool backupMade = false;
    SlotImage slotFound{};
};

// Whether a save may write over a slot whose bytes changed on disk since they were loaded.
enum class ChangedSlot { keep, overwrite };

// writePilot as a roster transaction, and only when it is safe. The run's first save first
// replaces "roster.dat.bak" with the whole file, unless backup skips it; a backup that cannot be
// written leaves the roster untouched (backupFailed), and a later save tries it again. Only then is the slot read and
// compared with guard.slotOnDisk, so that nothing the backup takes its time over lies between the comparison and the
// write: a slot whose bytes differ is left alone (changedOnDisk, its bytes in guard.slotFound) unless changed says to
// overwrite it. A save remembers
// what it wrote in guard. A lock another program holds longer than lockPatience leaves the roster untouched too
// (locked); interrupts is asked while the lock is waited for. A close that fails once the slot is
// written and flushed is given back in closeFailure, the save being written.
SaveWrite writePilotGuarded(const GameFolder& folder, int slot, const PilotRecord& pilot, const WingmanTable& wingmen,
                            SaveGuard& guard, ChangedSlot changed, InterruptSource& interrupts,
                            BackupChoice backup = BackupChoice::required,
                            std::chrono::milliseconds lockPatience = LOCK_PATIENCE);

}  // namespace varnok
