#pragma once
// One write of "roster.dat": begun on the game folder, given its updates, then prepared (what
// would change, nothing written) or committed. Every write goes this way: the editor's save, set
// and apply, restore and the demo maker. Commit keeps one order: open, lock, [a command: read to
// learn whether anything changes; nothing: close, no backup], back up once, read, compute or
// compare, write, flush, [a command: put back on a failed write or flush], close. Only the
// transaction asks the folder for the roster's and its backups' paths.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/interruption.h"
#include "roster/game_folder.h"
#include "roster/roster_backup.h"
#include "roster/slot_codec.h"

namespace varnok {

// A change to one slot (0 to 5), computed from its bytes as read under the lock; change may throw
// to refuse, and nothing is written then. expected, when set, is what the slot must still hold
// for the change to be written (the editor's save: the slot as it was loaded).
struct SlotUpdate {
    int slot = 0;
    std::function<SlotImage(const SlotImage& found)> change;
    std::optional<SlotImage> expected;
};

// A write of the roster, begun and not yet prepared or committed: the folder, how long another
// program's lock is waited for (interrupts asked meanwhile), whether a backup is made first, and
// the updates: slot changes, or the whole roster replaced by a backup generation (a restore).
struct RosterTransaction {
    const GameFolder& folder;
    InterruptSource& interrupts;
    std::chrono::milliseconds patience;
    BackupChoice backup;
    std::vector<SlotUpdate> slotUpdates;
    std::optional<int> restoredGeneration;
};

RosterTransaction beginRosterWrite(const GameFolder& folder, InterruptSource& interrupts,
                                   std::chrono::milliseconds patience, BackupChoice backup);
void addSlotUpdate(RosterTransaction& transaction, SlotUpdate update);
// Replaces the whole roster with backup generation (0, the newest, to BACKUP_GENERATIONS - 1).
void addBackupRestore(RosterTransaction& transaction, int generation);

// A slot's bytes as the roster holds them and as the write would leave them.
struct SlotBeforeAfter {
    SlotImage before{};
    SlotImage after{};
};

// What a prepared write found: whether it would write (changes), or could not (changedOnDisk,
// noBackup, otherSize, locked: another program held the lock past the patience, so the write
// would be refused), and each slot it would change, before and after.
enum class PreparedOutcome { changes, unchanged, changedOnDisk, noBackup, otherSize, locked };
struct PreparedWrite {
    PreparedOutcome outcome = PreparedOutcome::unchanged;
    std::map<int, SlotBeforeAfter> slots;
    // What stands under a restore's backup name when it is no backup ("a folder"; noBackup).
    std::string standing;
    // The roster read, as its messages name it.
    std::filesystem::path roster;
};

// Opens the roster, reads it under a shared lock, computes what would change, and closes it
// again: what a dry run shows. A lock another program holds past the patience is told as the
// write would meet it (locked), nothing read. Nothing is written and no backup made.
PreparedWrite prepareRosterWrite(const RosterTransaction& transaction);

// How the editor's save ended: written; changedOnDisk (the slot's bytes differ from those
// expected: left alone, its bytes in slotFound); locked (another program held the lock past the
// patience); backupFailed (nothing written, backupFault says why). A save is not undone: a failed
// write or flush is a failure and the slot stays as written; a failing close after the flush is
// given back in closeFailure, the save being written.
enum class SaveOutcome { written, changedOnDisk, locked, backupFailed };
struct SaveWrite {
    SaveOutcome outcome = SaveOutcome::written;
    std::string backupFault;
    // Something in the chain of backups that is no backup, named when the backup was made anyway.
    std::string backupNotice;
    // The slot as written (written), or as found (changedOnDisk).
    SlotImage slot{};
    std::optional<IoFailure> closeFailure;
};
// Commits a transaction of one slot update.
SaveWrite commitSave(const RosterTransaction& transaction);

// How a command's write (set, apply) ended: written, unchanged (no backup made), locked,
// backupFailed. A failed write or flush is put back and is a failure saying so, as is a failing
// close after the write, which says that the change was written.
enum class CommandWriteOutcome { written, unchanged, locked, backupFailed };
struct CommandWrite {
    CommandWriteOutcome outcome = CommandWriteOutcome::written;
    // The roster written, as its messages name it: only the transaction asks the folder for it.
    std::filesystem::path roster;
    std::string backupFault;
    std::string backupNotice;
};
CommandWrite commitCommandWrite(const RosterTransaction& transaction);

// How a restore ended: as a command's write, or refused before anything was backed up: noBackup
// (what stands there in standing; a link is never followed) or otherSize. A written restore says
// which generation holds the restored backup's bytes now (restoredKeptAs; none when only the
// roster holds them).
enum class RestoreOutcome { written, unchanged, locked, backupFailed, noBackup, otherSize };
struct RestoreWrite {
    RestoreOutcome outcome = RestoreOutcome::written;
    std::string backupFault;
    std::string backupNotice;
    std::string standing;
    std::optional<int> restoredKeptAs;
};
RestoreWrite commitRestore(const RosterTransaction& transaction);

}  // namespace varnok
