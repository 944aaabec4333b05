/*
 * Lists the backups that stand beside a roster, in two depths. standingBackups opens and tries to
 * lock the roster, reads its slots, then passes the open file to standingAt for each generation,
 * so that backups are compared with the very file that was read. backupTimes gives modification
 * times alone, comparing nothing and taking no lock of its own.
 */
#include "roster/backup_listing.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>

#include "base/failure.h"
#include "base/file_probes.h"
#include "roster/game_folder.h"
#include "roster/roster_backup.h"
#include "roster/roster_layout.h"

namespace varnok {
namespace {

constexpr std::size_t SLOTS_SIZE = static_cast<std::size_t>(SLOT_COUNT) * SLOT_SIZE;

// The slots of an open file, as far as it holds them.
RosterBytes slotsOf(const CheckedFile& file, bool steady) {
    RosterBytes slots{file.path, std::vector<std::uint8_t>(SLOTS_SIZE)};
    // Cut to the count read, so a file shorter than SLOTS_SIZE gives fewer bytes, not zero
    // padding.
    slots.bytes.resize(steady ? readUpToSteady(file, 0, slots.bytes) : readUpTo(file, 0, slots.bytes));
    return slots;
}

// What stands under generation's name, read beside the open roster; nothing when it went meanwhile.
std::optional<StandingBackup> standingAt(const std::filesystem::path& path, int generation, const CheckedFile& roster,
                                         long rosterSize) {
    StandingBackup standing;
    standing.generation = generation;
    // A pipe would hold the listing until something wrote into it; a link leads elsewhere.
    FileOpenAttempt opened = tryOpenRegularFile(path, O_RDONLY | O_NOFOLLOW);
    if (!opened.file) {
        standing.notBackup = entryKindWords(path);
        // No words means that the name is empty by now: the caller skips this generation.
        if (standing.notBackup.empty())
            return std::nullopt;
        // O_NOFOLLOW makes a link fail with ELOOP. Such entries are listed by their words alone;
        // another error, such as EACCES, ends the listing.
        if (opened.error == EISDIR || opened.error == ELOOP || opened.error == 0)
            return standing;
        failWithError(opened.error, "open", path.string());
    }
    const CheckedFile& backup = *opened.file;
    standing.size = fileSize(backup);
    standing.made = modificationTime(backup);
    // A backup of another size keeps its default slots and sameAsRoster; its size and time are
    // still listed.
    if (standing.size == rosterSize) {
        standing.slots = slotsOf(backup, false);
        standing.sameAsRoster = sameContents(backup, roster);
    }
    return standing;
}

}  // namespace

StandingBackups standingBackups(const std::filesystem::path& rosterPath, std::chrono::milliseconds lockPatience) {
    CheckedFile roster = openRegularFileToRead(rosterPath);
    // Backups are made and moved only under the roster's exclusive lock.
    const bool locked = tryLockFile(roster, FileLock::shared, lockPatience);
    // Without the lock a writer may be at work, hence the steady read.
    StandingBackups found{.roster = slotsOf(roster, !locked), .rosterSize = fileSize(roster), .generations = {}};
    for (int generation = 0; generation < BACKUP_GENERATIONS; ++generation) {
        const std::filesystem::path path = rosterBackupPath(rosterPath, generation);
        // Gaps are left out: with generations 0 and 2 present, the second entry carries generation
        // 2, so its index is not its generation.
        if (entryKindAt(path) == FileKind::missing)
            continue;
        if (std::optional<StandingBackup> standing = standingAt(path, generation, roster, found.rosterSize))
            found.generations.push_back(std::move(*standing));
    }
    closeFile(roster);
    return found;
}

std::vector<BackupTime> backupTimes(const std::filesystem::path& rosterPath) {
    std::vector<BackupTime> times;
    for (int generation : existingBackups(rosterPath)) {
        const FileOpenAttempt opened =
            tryOpenRegularFile(rosterBackupPath(rosterPath, generation), O_RDONLY | O_NOFOLLOW);
        // A backup that cannot be opened is dropped silently, where standingBackups would list it
        // or fail.
        if (opened.file)
            times.push_back({.generation = generation, .made = modificationTime(*opened.file)});
    }
    return times;
}

}  // namespace varnok
