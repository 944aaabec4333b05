#pragma once
// The ten generations of copies of "roster.dat" that writes make, newest first, so that a write
// gone wrong can be undone: "roster.dat.bak", then "roster.dat.bak.1" ... "roster.dat.bak.9".
#include <optional>
#include <string>
#include <vector>

#include "base/checked_file.h"
#include "roster/game_folder.h"
#include "roster/locked_roster.h"

namespace varnok {

// Whether a write makes the backup first, or goes without one: a skipped backup is not tried.
enum class BackupChoice { required, skipped };

// How a backup went: fault, when set, is a sentence naming the file that failed and why, and no
// backup was made; notice, when set, names something that stands in the chain of generations and
// is no backup (the chain ends before it), the backup having been made all the same.
struct BackupMade {
    std::optional<std::string> fault;
    std::optional<std::string> notice;
};

// Makes the open roster the newest backup, under the roster's exclusive lock, which the caller
// holds (backups are only ever made under it). The copy goes to a new temporary file of a fresh
// name beside the backups (".roster.dat.bak.tmp-" and six random characters), flushed to the disk;
// generation 1 gets a copy of the newest backup the same way. Then the older generations move one
// place on (the tenth is dropped) and the copies are renamed into place, the newest last.
//
// A kill at any step leaves each generation a whole roster of its own or absent, and the next
// backup mends what it left: temporary files of the backups' pattern are removed (none can be in
// use, as no other write holds the lock), a gap in the generations is closed by moving the older
// ones down, and a newest backup already copied to generation 1 is not copied again. A roster whose
// bytes the newest backup holds already is not backed up again.
//
// Nothing that stands under a name of the chain and is no regular file (a folder, a FIFO, a link)
// is opened, moved or removed: the chain ends before it, older generations staying where they are;
// under the newest backup's own name it is a backup that cannot be made. A backup name that is the
// roster itself (a link) is never replaced. When the backup cannot be made, the roster is untouched
// and the generations are as they were or one place on, each whole. A roster that cannot be read
// is a failure.
//
// When a shift of the generations fails half-way (a rename refused), the generations already moved
// stay moved: each is still whole under its one name, and the gap they leave is closed by the next
// backup.
BackupMade replaceRosterBackup(const GameFolder& folder, const CheckedFile& roster);

// The one backup of a write, unless skipped: makes it and tells the locked roster where the roster
// as it was can be found should the write fail.
BackupMade backUpOnce(const GameFolder& folder, LockedRoster& roster, BackupChoice backup);

// Puts backup generation (0, the newest, to BACKUP_GENERATIONS - 1) back into the roster at
// rosterPath, in folder. Under the exclusive lock, the backup's size is compared with the roster's
// before anything is read, and one roster's bytes are read from it; then the roster as it stands
// becomes the newest backup (so that a second restore undoes the first) and the backup's bytes are
// written over it in place, in one write flushed to the disk, put back should that fail. The roster
// is never created, truncated or extended: a backup that is missing or no regular file (noBackup,
// with what stands there; a link is never followed, as in the chain) or of another size
// (otherSize) is refused, as is a restore whose own backup cannot be made (backupFailed), or whose
// lock another program holds past lockPatience (locked); the roster is then left as it was. A
// roster that holds the backup's bytes already is left alone and no backup is made (unchanged), so
// the oldest generation is not lost for nothing. A written restore says which generation holds the
// restored backup's bytes now (restoredKeptAs). A backup that cannot be read is a failure, and so
// is the roster's close failing after the write, which says that the change was written.
WriteResult restoreRosterBackup(const GameFolder& folder, const std::filesystem::path& rosterPath, int generation,
                                std::chrono::milliseconds lockPatience = LOCK_PATIENCE);

// The generations (0, the newest, to BACKUP_GENERATIONS - 1) whose backup stands beside the roster
// at rosterPath as a regular file: those that restore and diff can take.
std::vector<int> existingBackups(const std::filesystem::path& rosterPath);

}  // namespace varnok
