#include "roster/roster_backup.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace varnok {
namespace {

// The roster goes to its backup this many bytes at a time, whatever its size.
constexpr std::size_t COPY_CHUNK = 64 * 1024;

// The name of a temporary backup file, removed again unless it has been renamed into place.
struct TemporaryName {
    std::filesystem::path path;
    bool renamed = false;

    explicit TemporaryName(std::filesystem::path name) : path(std::move(name)) {}
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    ~TemporaryName() {
        if (!renamed)
            removeQuietly(path);
    }
};

// Copies as many bytes as the roster holds, a chunk at a time.
bool copyRoster(const CheckedFile& roster, const CheckedFile& copy) {
    std::vector<std::uint8_t> chunk(COPY_CHUNK);
    const long size = fileSize(roster);
    for (long position = 0; position < size;) {
        const std::size_t wanted = std::min(chunk.size(), static_cast<std::size_t>(size - position));
        const std::size_t got = readUpTo(roster, position, std::span(chunk).first(wanted));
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

} // namespace

std::optional<std::string> replaceRosterBackup(const GameFolder& folder, const CheckedFile& roster) {
    const std::filesystem::path backup = rosterBackupPath(folder);
    // A backup renamed over the roster's own file would take the roster's place, and the save
    // would go into a file no name leads to any more.
    if (identityAt(backup, Links::noFollow) == identityOf(roster))
        return nameOf(backup) + " is the same file as " + nameOf(rosterPath(folder)) + ".";
    const std::string prefix = backupTemporaryPrefix(folder);
    std::optional<CheckedFile> copy = tryCreateUniqueFile(folder.dir, prefix);
    if (!copy)
        return fault(prefix + std::string(UNIQUE_SUFFIX_SIZE, 'X'), "created");
    TemporaryName temporary(copy->path);
    // Private until it has the roster's own permissions: a roster kept from other users keeps its
    // backup from them too.
    if (!tryCopyPermissions(roster, *copy) || !copyRoster(roster, *copy) || !trySyncFile(*copy) ||
        !tryCloseFile(*copy))
        return fault(nameOf(temporary.path), "written");
    if (!tryRename(temporary.path, backup))
        return fault(nameOf(backup), "replaced");
    temporary.renamed = true;
    // The rename is only lasting once the folder's own list of names has reached the disk.
    if (!trySyncFolder(folder.dir))
        return fault("the game folder", "flushed to the disk");
    return std::nullopt;
}

} // namespace varnok
