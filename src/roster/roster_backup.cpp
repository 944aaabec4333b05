#include "roster/roster_backup.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <set>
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

// What the folder held when the backup began: what stood under each generation's name, and the
// names of the backups' temporary files. The folder is listed once, and only the names it holds
// are looked at (when it cannot be listed, every generation's name is).
struct ChainFound {
    std::array<EntryFound, BACKUP_GENERATIONS> generations{};
    std::vector<std::string> temporaries;

    FileKind kind(int n) const { return generations[static_cast<std::size_t>(n)].kind; }
};

ChainFound chainFound(const BackupPlace& place) {
    ChainFound found;
    const std::string prefix = backupTemporaryPrefix(place.roster);
    const std::optional<std::vector<std::string>> names = folderNames(place.folder.dir);
    std::set<std::string> listed;
    for (const std::string& name : names.value_or(std::vector<std::string>{})) {
        if (name.starts_with(prefix))
            found.temporaries.push_back(name);
        else
            listed.insert(name);
    }
    for (int n = 0; n < BACKUP_GENERATIONS; ++n)
        if (const std::filesystem::path path = place.generation(n); !names || listed.contains(nameOf(path)))
            found.generations[static_cast<std::size_t>(n)] = entryAt(path);
    return found;
}

// Temporary files of the backups' pattern, in the roster's own case, are left by a write that was
// ended while it made a backup: backups are only made under the roster's exclusive lock, which
// this write holds, so none of them is in use. Only lone regular files are taken away, and never
// the roster itself, whatever name it is reached by.
void removeLeftTemporaries(const BackupPlace& place, const ChainFound& chain, const FileIdentity& rosterIdentity) {
    const std::string prefix = backupTemporaryPrefix(place.roster);
    for (const std::string& name : chain.temporaries) {
        const std::filesystem::path path = place.folder.dir / name;
        if (name.size() == prefix.size() + UNIQUE_SUFFIX_SIZE && isLoneRegularFileAt(path) &&
            identityAt(path, Links::noFollow) != rosterIdentity)
            removeQuietly(path);
    }
}

// The first generation from 1 on whose name holds something that is no regular file: the chain
// of generations ends before it. BACKUP_GENERATIONS when there is none.
int chainEnd(const ChainFound& chain) {
    for (int n = 1; n < BACKUP_GENERATIONS; ++n) {
        const FileKind kind = chain.kind(n);
        if (kind != FileKind::missing && kind != FileKind::regular)
            return n;
    }
    return BACKUP_GENERATIONS;
}

// Closes the gaps an interrupted shift left among generations 1 to end - 1, moving older ones
// down in order; returns how many generations there are then.
int closeGaps(const BackupPlace& place, const ChainFound& chain, int end) {
    int kept = 0;
    for (int n = 1; n < end; ++n) {
        if (chain.kind(n) != FileKind::regular)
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
std::optional<std::string> keepNewestAsGeneration1(const BackupPlace& place, const ChainFound& chain, int kept,
                                                   int end) {
    if (chain.kind(0) != FileKind::regular || end <= 1)
        return std::nullopt;
    const std::optional<CheckedFile> newest = openBackupToRead(place.generation(0));
    if (!newest || (kept >= 1 && holdsBytesOf(place.generation(1), *newest)))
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
std::optional<std::string> rosterAmongBackups(const CheckedFile& roster, const ChainFound& chain,
                                              const FileIdentity& identity) {
    for (int generation = 0; generation < BACKUP_GENERATIONS; ++generation)
        if (chain.generations[static_cast<std::size_t>(generation)].identity == identity)
            return nameOf(rosterBackupPath(roster.path, generation)) + " is the same file as " + nameOf(roster.path) +
                   ".";
    return std::nullopt;
}

// The newest backup's name must take a rename: what stands there and is no regular file (a folder,
// a FIFO, a link) is no backup to replace but something of the player's, left where it stands; it
// is found before any generation has moved.
std::optional<std::string> newestNameInTheWay(const BackupPlace& place, const ChainFound& chain) {
    const std::filesystem::path newest = place.generation(0);
    switch (chain.kind(0)) {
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
    const ChainFound chain = chainFound(place);
    const FileIdentity rosterIdentity = identityOf(roster);
    removeLeftTemporaries(place, chain, rosterIdentity);
    if (std::optional<std::string> same = rosterAmongBackups(roster, chain, rosterIdentity))
        return {.fault = same, .notice = {}};
    if (std::optional<std::string> inTheWay = newestNameInTheWay(place, chain))
        return {.fault = inTheWay, .notice = {}};
    const int end = chainEnd(chain);
    BackupMade made{.fault = {}, .notice = chainEndNotice(place, end)};
    if (chain.kind(0) == FileKind::regular && holdsBytesOf(place.generation(0), roster))
        return made;
    const int kept = closeGaps(place, chain, end);
    TemporaryName temporary;
    if ((made.fault = writeTemporaryCopy(place, roster, temporary)))
        return made;
    if ((made.fault = keepNewestAsGeneration1(place, chain, kept, end)))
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

std::optional<int> generationHoldingBytesOf(const GameFolder& folder, const CheckedFile& roster) {
    const BackupPlace place{.folder = folder, .roster = roster.path};
    for (int n = 1; n < BACKUP_GENERATIONS; ++n)
        if (holdsBytesOf(place.generation(n), roster))
            return n;
    return std::nullopt;
}

std::vector<int> existingBackups(const std::filesystem::path& rosterPath) {
    std::vector<int> generations;
    for (int generation = 0; generation < BACKUP_GENERATIONS; ++generation)
        if (isRegularFileAt(rosterBackupPath(rosterPath, generation)))
            generations.push_back(generation);
    return generations;
}

}  // namespace varnok
