#include "roster/roster_backup.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace varnok {
namespace {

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

bool writeFlushed(const std::string& path, std::span<const std::uint8_t> bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool written = writeWhole(fd, bytes) && ::fsync(fd) == 0;
    const int reason = errno;
    const bool closed = ::close(fd) == 0;
    if (!written)
        errno = reason;
    return written && closed;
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

std::optional<std::string> replaceRosterBackup(const GameFolder& folder, std::span<const std::uint8_t> bytes) {
    const std::string backup = rosterBackupPath(folder).string();
    const std::string temporary = backup + ".tmp";
    if (!writeFlushed(temporary, bytes) || ::rename(temporary.c_str(), backup.c_str()) != 0) {
        const int failure = errno;
        ::unlink(temporary.c_str());
        return std::string(std::strerror(failure));
    }
    if (!syncFolder(folder.dir))
        return std::string(std::strerror(errno));
    return std::nullopt;
}

} // namespace varnok
