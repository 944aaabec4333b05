#include "roster/roster_backup.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <span>
#include <unistd.h>
#include <utility>
#include <vector>

namespace varnok {
namespace {

// The roster goes to its backup this many bytes at a time, whatever its size.
constexpr std::size_t COPY_CHUNK = 64 * 1024;

// The temporary file of a backup while it is written: removed again, should the backup fail or a
// failure unwind, unless it has been renamed into place.
struct TemporaryBackup {
    std::string path;
    int fd = -1;
    bool created = false;
    bool renamed = false;

    explicit TemporaryBackup(std::string name) : path(std::move(name)) {}
    TemporaryBackup(const TemporaryBackup&) = delete;
    TemporaryBackup& operator=(const TemporaryBackup&) = delete;
    ~TemporaryBackup() {
        if (fd >= 0)
            ::close(fd);
        if (created && !renamed)
            ::unlink(path.c_str());
    }
};

// A symbolic or hard link left under the temporary name would have the backup written into the
// file it leads to, and a FIFO would hold the save for ever: the name is cleared and the file made
// new, failing rather than opening anything that appears there in between.
bool createFresh(TemporaryBackup& temporary) {
    ::unlink(temporary.path.c_str());
    // Private until it has the roster's own permissions: a roster kept from other users keeps its
    // backup from them too.
    temporary.fd = ::open(temporary.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    temporary.created = temporary.fd >= 0;
    return temporary.created;
}

bool takePermissionsOf(const CheckedFile& roster, int fd) {
    struct stat status {};
    return ::fstat(roster.fd, &status) == 0 && ::fchmod(fd, status.st_mode & 0777) == 0;
}

// A backup that cannot be made stops the save, not the run: every step reports instead of failing.
bool writeWhole(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = EIO;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(put));
    }
    return true;
}

// Copies as many bytes as the roster holds, a chunk at a time.
bool copyRoster(const CheckedFile& roster, int fd) {
    std::vector<std::uint8_t> chunk(COPY_CHUNK);
    const long size = fileSize(roster);
    for (long position = 0; position < size;) {
        const std::size_t wanted = std::min(chunk.size(), static_cast<std::size_t>(size - position));
        const std::size_t got = readUpTo(roster, position, std::span(chunk).first(wanted));
        if (!writeWhole(fd, std::span<const std::uint8_t>(chunk).first(got)))
            return false;
        if (got < wanted)
            return true;
        position += static_cast<long>(got);
    }
    return true;
}

bool closeFlushed(TemporaryBackup& temporary) {
    const bool synced = ::fsync(temporary.fd) == 0;
    const int reason = errno;
    const bool closed = ::close(std::exchange(temporary.fd, -1)) == 0;
    if (!synced)
        errno = reason;
    return synced && closed;
}

// The rename is only lasting once the folder's own entry list has reached the disk.
bool syncFolder(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

std::optional<std::string> replaceRosterBackup(const GameFolder& folder, const CheckedFile& roster) {
    const std::string backup = rosterBackupPath(folder).string();
    TemporaryBackup temporary(backup + ".tmp");
    if (!createFresh(temporary) || !takePermissionsOf(roster, temporary.fd) || !copyRoster(roster, temporary.fd) ||
        !closeFlushed(temporary) || ::rename(temporary.path.c_str(), backup.c_str()) != 0)
        return std::string(std::strerror(errno));
    temporary.renamed = true;
    if (!syncFolder(folder.dir))
        return std::string(std::strerror(errno));
    return std::nullopt;
}

} // namespace varnok
