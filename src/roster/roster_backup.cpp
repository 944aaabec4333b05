#include "roster/roster_backup.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <vector>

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

// Copies as many bytes as source holds, a chunk at a time.
bool copyWhole(const CheckedFile& source, const CheckedFile& copy) {
    std::vector<std::uint8_t> chunk(COPY_CHUNK);
    const long size = fileSize(source);
    for (long position = 0; position < size;) {
        const std::size_t wanted = std::min(chunk.size(), static_cast<std::size_t>(size - position));
        const std::size_t got = readUpTo(source, position, std::span(chunk).first(wanted));
        if (!tryWriteAll(copy, std::span<const std::uint8_t>(chunk).first(got)))
            return false;
        if (got < wanted)
            return true;
        position += static_cast<long>(got);
    }
    return true;
}

// What the player is told: which file failed, in what, and the system's reason.
std::string fault(const std::string& name, const char* what) {
    const int error = errno;
    return name + " could not be " + what + " (" +
           (error != 0 ? std::string(std::strerror(error)) : std::string("the disk took no more bytes")) + ").";
}

std::string nameOf(const std::filesystem::path& path) { return path.filename().string(); }

// The roster's backups in their folder, named after the name the roster was found under, in
// whatever case.
struct BackupPlace {
    const GameFolder& folder;
    std::filesystem::path roster;
};

// Copies source into a new temporary file beside the backups, with source's permissions, flushed
// to the disk; temporary names it.
std::optional<std::string> writeTemporaryCopy(const BackupPlace& place, const CheckedFile& source,
                                              TemporaryName& temporary) {
    const std::string prefix = backupTemporaryPrefix(place.roster);
    std::optional<CheckedFile> copy = tryCreateUniqueFile(place.folder.dir, prefix);
    if (!copy)
        return fault(prefix + std::string(UNIQUE_SUFFIX_SIZE, 'X'), "created");
    temporary.path = copy->path;
    // Private until it has the roster's own permissions: a roster kept from other users keeps its
    // backup from them too.
    if (!tryCopyPermissions(source, *copy) || !copyWhole(source, *copy) || !trySyncFile(*copy) || !tryCloseFile(*copy))
        return fault(nameOf(temporary.path), "written");
    return std::nullopt;
}

// Renames temporary over the file at to.
std::optional<std::string> renameInto(TemporaryName& temporary, const std::filesystem::path& to) {
    if (!tryRename(temporary.path, to))
        return fault(nameOf(to), "replaced");
    temporary.renamed = true;
    return std::nullopt;
}

// Gives generation 1 the newest backup as well: a second name for it where the file system has
// them, a copy where it has not.
std::optional<std::string> keepNewestAsGeneration1(const BackupPlace& place) {
    const std::filesystem::path newest = rosterBackupPath(place.roster);
    if (tryLink(newest, rosterBackupPath(place.roster, 1)))
        return std::nullopt;
    std::optional<CheckedFile> source = tryOpenFile(newest, O_RDONLY | O_NOFOLLOW);
    if (!source)
        return fault(nameOf(newest), "read");
    TemporaryName temporary;
    if (std::optional<std::string> failed = writeTemporaryCopy(place, *source, temporary))
        return failed;
    return renameInto(temporary, rosterBackupPath(place.roster, 1));
}

// Moves each older backup one generation on, the oldest dropped, and the newest to generation 1
// while it still stands as the newest: whatever moment a crash comes, a whole newest backup is
// there, and at most the oldest generation is lost.
std::optional<std::string> shiftGenerations(const BackupPlace& place) {
    const std::filesystem::path& roster = place.roster;
    for (int generation = BACKUP_GENERATIONS - 2; generation >= 1; --generation) {
        const std::filesystem::path older = rosterBackupPath(roster, generation + 1);
        if (identityAt(rosterBackupPath(roster, generation), Links::noFollow) &&
            !tryRename(rosterBackupPath(roster, generation), older))
            return fault(nameOf(older), "replaced");
    }
    // No backup yet, or something in its place that the rename over it will refuse.
    if (!isRegularFileAt(rosterBackupPath(roster)))
        return std::nullopt;
    return keepNewestAsGeneration1(place);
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

} // namespace

std::optional<std::string> replaceRosterBackup(const GameFolder& folder, const CheckedFile& roster) {
    if (std::optional<std::string> same = rosterAmongBackups(roster))
        return same;
    const BackupPlace place{.folder = folder, .roster = roster.path};
    TemporaryName temporary;
    if (std::optional<std::string> failed = writeTemporaryCopy(place, roster, temporary))
        return failed;
    if (std::optional<std::string> failed = shiftGenerations(place))
        return failed;
    if (std::optional<std::string> failed = renameInto(temporary, rosterBackupPath(place.roster)))
        return failed;
    // The renames are only lasting once the folder's own list of names has reached the disk.
    if (!trySyncFolder(folder.dir))
        return fault("the game folder", "flushed to the disk");
    return std::nullopt;
}

} // namespace varnok
