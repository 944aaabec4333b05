#include "roster/roster_backup.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <vector>

#include "base/failure.h"
#include "base/file_probes.h"

namespace varnok {
namespace {

// The roster goes to its backup this many bytes at a time, whatever its size.
constexpr std::size_t COPY_CHUNK = 64 * 1024;

// The name of a temporary backup file, once there is one; removed again unless it has been
// renamed into place.
struct TemporaryName {
    std::filesystem::path path;
    bool renamed = false;

    TemporaryName() = default;
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    ~TemporaryName() {
        if (!path.empty() && !renamed)
            removeQuietly(path);
    }
};

// Copies as many bytes as source holds, a chunk at a time; 0, or the error of the write that failed.
int copyWhole(const CheckedFile& source, const CheckedFile& copy) {
    std::vector<std::uint8_t> chunk(COPY_CHUNK);
    const long size = fileSize(source);
    for (long position = 0; position < size;) {
        const std::size_t wanted = std::min(chunk.size(), static_cast<std::size_t>(size - position));
        const std::size_t got = readUpTo(source, position, std::span(chunk).first(wanted));
        if (const int error = tryWriteAll(copy, std::span<const std::uint8_t>(chunk).first(got)); error != 0)
            return error;
        if (got < wanted)
            return 0;
        position += static_cast<long>(got);
    }
    return 0;
}

// What the player is told: which file failed, in what, and the system's reason.
std::string fault(const std::string& name, const char* what, int error) {
    return name + " could not be " + what + " (" +
           (error != WRITE_TOOK_NOTHING ? std::string(std::strerror(error))
                                        : std::string("the disk took no more bytes")) +
           ").";
}

std::string nameOf(const std::filesystem::path& path) { return path.filename().string(); }

// The roster's backups in their folder, named after the name the roster was found under, in
// whatever case.
struct BackupPlace {
    const GameFolder& folder;
    std::filesystem::path roster;

    std::filesystem::path generation(int n) const { return rosterBackupPath(roster, n); }
};

// Whether a copy is a new backup, made now, or an older one moved on, which keeps the time it was made.
enum class CopyTime { now, source };

// Copies source into a new temporary file beside the backups, with source's permissions, flushed
// to the disk; temporary names it.
std::optional<std::string> writeTemporaryCopy(const BackupPlace& place, const CheckedFile& source,
                                              TemporaryName& temporary, CopyTime time = CopyTime::now) {
    const std::string prefix = backupTemporaryPrefix(place.roster);
    FileOpenAttempt created = tryCreateUniqueFile(place.folder.dir, prefix);
    if (!created.file)
        return fault(prefix + std::string(UNIQUE_SUFFIX_SIZE, 'X'), "created", created.error);
    CheckedFile& copy = *created.file;
    temporary.path = copy.path;
    // Private until it has the roster's own permissions: a roster kept from other users keeps its
    // backup from them too.
    int error = tryCopyPermissions(source, copy);
    if (error == 0)
        error = copyWhole(source, copy);
    if (error == 0 && time == CopyTime::source)
        error = tryCopyModificationTime(source, copy);
    if (error == 0)
        error = trySyncFile(copy);
    if (error == 0)
        error = tryCloseFile(copy);
    if (error != 0)
        return fault(nameOf(temporary.path), "written", error);
    return std::nullopt;
}

// Renames temporary over the file at to.
std::optional<std::string> renameInto(TemporaryName& temporary, const std::filesystem::path& to) {
    if (const int error = tryRename(temporary.path, to); error != 0)
        return fault(nameOf(to), "replaced", error);
    temporary.renamed = true;
    return std::nullopt;
}

// The regular file at path opened to be read, never through a link; nothing when none stands there.
std::optional<CheckedFile> openBackupToRead(const std::filesystem::path& path) {
    return std::move(tryOpenRegularFile(path, O_RDONLY | O_NOFOLLOW).file);
}

// Whether the regular file at path holds the bytes of file.
bool holdsBytesOf(const std::filesystem::path& path, const CheckedFile& file) {
    const std::optional<CheckedFile> other = openBackupToRead(path);
    return other && sameContents(*other, file);
}

// Temporary files of the backups' pattern, in the roster's own case, are left by a write that was
// ended while it made a backup: backups are only made under the roster's exclusive lock, which
// this write holds, so none of them is in use. Only lone regular files are taken away, and never
// the roster itself, whatever name it is reached by.
void removeLeftTemporaries(const BackupPlace& place, const CheckedFile& roster) {
    const std::string prefix = backupTemporaryPrefix(place.roster);
    const FileIdentity rosterIdentity = identityOf(roster);
    for (const std::string& name : namesStartingWith(place.folder.dir, prefix)) {
        const std::filesystem::path path = place.folder.dir / name;
        if (name.size() == prefix.size() + UNIQUE_SUFFIX_SIZE && isLoneRegularFileAt(path) &&
            identityAt(path, Links::noFollow) != rosterIdentity)
            removeQuietly(path);
    }
}

// The first generation from 1 on whose name holds something that is no regular file: the chain
// of generations ends before it. BACKUP_GENERATIONS when there is none.
int chainEnd(const BackupPlace& place) {
    for (int n = 1; n < BACKUP_GENERATIONS; ++n) {
        const FileKind kind = entryKindAt(place.generation(n));
        if (kind != FileKind::missing && kind != FileKind::regular)
            return n;
    }
    return BACKUP_GENERATIONS;
}

// Closes the gaps an interrupted shift left among generations 1 to end - 1, moving older ones
// down in order; returns how many generations there are then.
int closeGaps(const BackupPlace& place, int end) {
    int kept = 0;
    for (int n = 1; n < end; ++n) {
        if (!isRegularFileAt(place.generation(n)))
            continue;
        ++kept;
        if (n != kept && tryRename(place.generation(n), place.generation(kept)) != 0)
            return kept;
    }
    return kept;
}

// Moves generations 1 to kept one place on within the chain ending before end, the last of them
// dropped when the chain is full.
std::optional<std::string> moveGenerationsOn(const BackupPlace& place, int kept, int end) {
    for (int n = std::min(kept, end - 2); n >= 1; --n)
        if (const int error = tryRename(place.generation(n), place.generation(n + 1)); error != 0)
            return fault(nameOf(place.generation(n + 1)), "replaced", error);
    return std::nullopt;
}

// Makes room for the newest backup: the one standing now becomes generation 1 (a copy of it, so
// that it stays whole under its own name at every moment, with its time, so that every
// generation's file tells when it was made), the kept older ones moving on. Nothing
// moves when generation 1 holds its bytes already: a write ended just after copying it there.
std::optional<std::string> keepNewestAsGeneration1(const BackupPlace& place, int kept, int end) {
    const std::optional<CheckedFile> newest = openBackupToRead(place.generation(0));
    if (!newest || end <= 1 || holdsBytesOf(place.generation(1), *newest))
        return std::nullopt;
    TemporaryName copy;
    if (std::optional<std::string> failed = writeTemporaryCopy(place, *newest, copy, CopyTime::source))
        return failed;
    if (std::optional<std::string> failed = moveGenerationsOn(place, kept, end))
        return failed;
    return renameInto(copy, place.generation(1));
}

// Whether any backup name is the roster's own file (a link): replacing or moving it would take
// the roster's place, and the save would go into a file no name leads to any more.
std::optional<std::string> rosterAmongBackups(const CheckedFile& roster) {
    const FileIdentity identity = identityOf(roster);
    for (int generation = 0; generation < BACKUP_GENERATIONS; ++generation)
        if (identityAt(rosterBackupPath(roster.path, generation), Links::noFollow) == identity)
            return nameOf(rosterBackupPath(roster.path, generation)) + " is the same file as " + nameOf(roster.path) +
                   ".";
    return std::nullopt;
}

// The newest backup's name must take a rename: what stands there and is no regular file (a folder,
// a FIFO, a link) is no backup to replace but something of the player's, left where it stands; it
// is found before any generation has moved.
std::optional<std::string> newestNameInTheWay(const BackupPlace& place) {
    const std::filesystem::path newest = place.generation(0);
    switch (entryKindAt(newest)) {
    case FileKind::folder: return fault(nameOf(newest), "replaced", EISDIR);
    case FileKind::other:
        return nameOf(newest) + " could not be replaced (it is " + entryKindWords(newest) + ", not a backup).";
    case FileKind::missing:
    case FileKind::regular:
    case FileKind::unknown: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> chainEndNotice(const BackupPlace& place, int end) {
    if (end >= BACKUP_GENERATIONS)
        return std::nullopt;
    const std::filesystem::path stranger = place.generation(end);
    return nameOf(stranger) + " is " + entryKindWords(stranger) + ", not a backup: older backups stay behind it, and " +
           std::to_string(end) + (end == 1 ? " backup is" : " backups are") + " kept.";
}

}  // namespace

BackupMade replaceRosterBackup(const GameFolder& folder, const CheckedFile& roster) {
    const BackupPlace place{.folder = folder, .roster = roster.path};
    removeLeftTemporaries(place, roster);
    if (std::optional<std::string> same = rosterAmongBackups(roster))
        return {.fault = same, .notice = {}};
    if (std::optional<std::string> inTheWay = newestNameInTheWay(place))
        return {.fault = inTheWay, .notice = {}};
    const int end = chainEnd(place);
    BackupMade made{.fault = {}, .notice = chainEndNotice(place, end)};
    if (holdsBytesOf(place.generation(0), roster))
        return made;
    const int kept = closeGaps(place, end);
    TemporaryName temporary;
    if ((made.fault = writeTemporaryCopy(place, roster, temporary)))
        return made;
    if ((made.fault = keepNewestAsGeneration1(place, kept, end)))
        return made;
    if ((made.fault = renameInto(temporary, place.generation(0))))
        return made;
    // The renames are only lasting once the folder's own list of names has reached the disk.
    if (const int error = trySyncFolder(folder.dir); error != 0)
        made.fault = fault("the game folder", "flushed to the disk", error);
    return made;
}

BackupMade backUpOnce(const GameFolder& folder, LockedRoster& roster, BackupChoice backup) {
    if (backup == BackupChoice::skipped)
        return {};
    BackupMade made = replaceRosterBackup(folder, roster.file);
    if (!made.fault)
        roster.backupHeld =
            nameOf(rosterBackupPath(roster.file.path)) + " holds the roster as it was before this write";
    return made;
}

namespace {

// Whether an open of a backup failed because no backup stands there: nothing, or no regular file.
bool noBackupStands(const FileOpenAttempt& opened) {
    return !opened.file &&
           (opened.error == 0 || opened.error == ENOENT || opened.error == EISDIR || opened.error == ELOOP);
}

// The first generation from 1 on that holds the bytes of file, a regular file under its own name:
// where a restored backup went when the roster it replaced became the newest. Nothing when the
// chain ended before it could move on, or the tenth generation was dropped.
std::optional<int> generationHoldingBytesOf(const BackupPlace& place, const CheckedFile& file) {
    for (int n = 1; n < BACKUP_GENERATIONS; ++n)
        if (holdsBytesOf(place.generation(n), file))
            return n;
    return std::nullopt;
}

}  // namespace

WriteResult restoreRosterBackup(const GameFolder& folder, const std::filesystem::path& rosterPath, int generation,
                                std::chrono::milliseconds lockPatience) {
    const std::filesystem::path backupPath = rosterBackupPath(rosterPath, generation);
    // A pipe put in a backup's place would hold the restore until something wrote into it. A link
    // is never followed: in the chain it is no backup, whatever it leads to.
    FileOpenAttempt backup = tryOpenRegularFile(backupPath, O_RDONLY | O_NOFOLLOW);
    if (noBackupStands(backup)) {
        WriteResult refused = resultOf(WriteOutcome::noBackup);
        refused.standing = entryKindWords(backupPath);
        return refused;
    }
    if (!backup.file)
        failWithError(backup.error, "open", backupPath.string());
    NoInterrupts none;
    std::optional<LockedRoster> roster = lockRosterToWrite(rosterPath, none, lockPatience);
    if (!roster)
        return resultOf(WriteOutcome::locked);
    // Sizes first: a backup of another size is never read, however large it is.
    const long size = fileSize(roster->file);
    if (fileSize(*backup.file) != size)
        return resultOf(WriteOutcome::otherSize);
    Replacement whole{.position = 0,
                      .bytes = std::vector<std::uint8_t>(static_cast<std::size_t>(size)),
                      .former = std::vector<std::uint8_t>(static_cast<std::size_t>(size)),
                      .slot = std::nullopt};
    readAt(*backup.file, 0, whole.bytes);
    closeFile(*backup.file);
    readAt(roster->file, 0, whole.former);
    if (whole.former == whole.bytes)
        return resultOf(WriteOutcome::unchanged);
    const BackupMade made = backUpOnce(folder, *roster, BackupChoice::required);
    if (made.fault)
        return backupFailedFor(*made.fault);
    writeOrPutBack(*roster, {whole});
    WriteResult written = resultOf(WriteOutcome::written);
    written.backupNotice = made.notice.value_or("");
    written.restoredKeptAs =
        generationHoldingBytesOf(BackupPlace{.folder = folder, .roster = rosterPath}, roster->file);
    closeWrittenRosterOrFail(*roster);
    return written;
}

std::vector<int> existingBackups(const std::filesystem::path& rosterPath) {
    std::vector<int> generations;
    for (int generation = 0; generation < BACKUP_GENERATIONS; ++generation)
        if (isRegularFileAt(rosterBackupPath(rosterPath, generation)))
            generations.push_back(generation);
    return generations;
}

}  // namespace varnok
