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

// The first generation from 1 on that holds the bytes of the roster, a regular file under its own
// name: where a restored backup went when the roster it replaced became the newest. Nothing when
// the chain ended before it could move on, or the tenth generation was dropped.
std::optional<int> generationHoldingBytesOf(const GameFolder& folder, const CheckedFile& roster);

// The generations (0, the newest, to BACKUP_GENERATIONS - 1) whose backup stands beside the roster
// at rosterPath as a regular file: those that restore and diff can take.
std::vector<int> existingBackups(const std::filesystem::path& rosterPath);

}  // namespace varnok
