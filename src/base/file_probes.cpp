/*
 * Answers questions about paths by asking the system directly and folding a failure into the
 * return value instead of throwing IoFailure. Single-path probes rest on one stat, lstat or open
 * call, with kindOf sorting the outcome for those that report a FileKind. Folder probes walk a
 * directory_iterator through its error_code forms, so an unreadable folder ends the loop rather
 * than raising an exception. No state is kept between calls, so an answer may be out of date as
 * soon as it is returned.
 */
#include "base/file_probes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "base/ascii_case.h"
#include "base/system_calls.h"

namespace varnok {

namespace {

// Must run straight after the stat or lstat whose result is examined, because it reads errno;
// status is looked at only on success. Only ENOENT counts as missing: a path through a regular
// file fails with ENOTDIR and gives unknown.
FileKind kindOf(int examined, const struct stat& status) {
    if (examined != 0)
        return errno == ENOENT ? FileKind::missing : FileKind::unknown;
    if (S_ISREG(status.st_mode))
        return FileKind::regular;
    return S_ISDIR(status.st_mode) ? FileKind::folder : FileKind::other;
}

}  // namespace

FileKind fileKindAt(const std::filesystem::path& path) {
    struct stat status {};
    const int examined = ::stat(path.c_str(), &status);
    return kindOf(examined, status);
}

FileKind entryKindAt(const std::filesystem::path& path) {
    struct stat status {};
    const int examined = ::lstat(path.c_str(), &status);
    return kindOf(examined, status);
}

int createNewFile(const std::filesystem::path& path) {
    // O_EXCL makes the test for an existing name and the creation one step, so no other process
    // can slip a file in between; a symbolic link there, even a dangling one, also fails with
    // EEXIST.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    // A failed close is reported too, although the new name then already stands in the folder.
    return ::close(fd) == 0 ? 0 : errno;
}

bool mayRead(const std::filesystem::path& path) { return ::access(path.c_str(), R_OK) == 0; }

std::string entryKindWords(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return {};
    switch (status.st_mode & S_IFMT) {
    case S_IFREG: return "a regular file";
    case S_IFDIR: return "a folder";
    case S_IFIFO: return "a FIFO";
    case S_IFLNK: return "a symbolic link";
    case S_IFSOCK: return "a socket";
    default: return "a device";
    }
}

bool isLoneRegularFileAt(const std::filesystem::path& path) {
    struct stat status {};
    // lstat rules out a symbolic link, and a link count of 1 rules out a second hard link.
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1;
}

std::vector<std::string> namesStartingWith(const std::filesystem::path& dir, std::string_view prefix) {
    std::vector<std::string> names;
    std::error_code error;
    // A failure part way also ends the loop, and the names gathered until then are still returned.
    for (std::filesystem::directory_iterator entry(dir, error), end; !error && entry != end; entry.increment(error)) {
        std::string found = entry->path().filename().string();
        if (found.starts_with(prefix))
            names.push_back(std::move(found));
    }
    return names;
}

std::vector<std::string> subfolderNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(dir, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code kindError;
        // symlink_status looks at the entry itself, where status would follow a link and count its
        // target folder.
        if (entry->symlink_status(kindError).type() == std::filesystem::file_type::directory && !kindError)
            names.push_back(entry->path().filename().string());
    }
    std::ranges::sort(names);
    return names;
}

std::optional<std::string> smallFileText(const std::filesystem::path& path, std::size_t mostBytes) {
    // Without O_NONBLOCK, opening a FIFO that has no writer would block before fstat could turn it
    // down.
    const int fd = retryInterrupted([&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); });
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> text;
    struct stat status {};
    // Examined through the descriptor, so the file checked is the very one read, even if the path
    // is renamed meanwhile.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && static_cast<std::size_t>(status.st_size) <= mostBytes) {
        // One byte more than is taken shows a file that grew past the bound meanwhile.
        std::string bytes(mostBytes + 1, '\0');
        std::size_t got = 0;
        ssize_t read = 0;
        while (got < bytes.size() &&
               (read = retryInterrupted([&] { return ::read(fd, bytes.data() + got, bytes.size() - got); })) > 0)
            got += static_cast<std::size_t>(read);
        // A negative read is an error, so the bytes already got are dropped. With mostBytes 10 the
        // buffer holds 11: a got of 10 is accepted, 11 is refused.
        if (read >= 0 && got <= mostBytes) {
            bytes.resize(got);
            text = std::move(bytes);
        }
    }
    ::close(fd);
    return text;
}

bool sameIgnoringCase(std::string_view one, std::string_view other) {
    return std::ranges::equal(one, other, [](char a, char b) { return asciiLower(a) == asciiLower(b); });
}

std::vector<std::string> namesIgnoringCase(const std::filesystem::path& dir, std::string_view name) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(dir, error), end; !error && entry != end; entry.increment(error)) {
        std::string found = entry->path().filename().string();
        if (sameIgnoringCase(found, name))
            names.push_back(std::move(found));
    }
    return names;
}

std::optional<long> sizeWhenOpened(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    const bool examined = ::fstat(fd, &status) == 0;
    ::close(fd);
    if (!examined)
        return std::nullopt;
    return static_cast<long>(status.st_size);
}

bool isRegularFileAt(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

void removeQuietly(const std::filesystem::path& path) {
    // Saved around unlink so that a caller cleaning up after a failure can still report the errno
    // of that failure.
    const int error = errno;
    ::unlink(path.c_str());
    errno = error;
}

std::optional<FileIdentity> identityAt(const std::filesystem::path& path, Links links) {
    struct stat status {};
    const int result = links == Links::follow ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
    if (result != 0)
        return std::nullopt;
    return FileIdentity{.device = status.st_dev, .inode = status.st_ino};
}

EntryFound entryAt(const std::filesystem::path& path) {
    struct stat status {};
    const int examined = ::lstat(path.c_str(), &status);
    // Kind and identity come from the same lstat, so they cannot describe two different files, as
    // separate calls to entryKindAt and identityAt could.
    EntryFound found{.kind = kindOf(examined, status), .identity = {}};
    if (examined == 0)
        found.identity = FileIdentity{.device = status.st_dev, .inode = status.st_ino};
    return found;
}

std::optional<std::vector<std::string>> folderNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(dir, error), end; !error && entry != end; entry.increment(error))
        names.push_back(entry->path().filename().string());
    // Tells an empty folder, which gives an empty list, from a failed walk, which gives nothing
    // and discards any names already gathered.
    if (error)
        return std::nullopt;
    return names;
}

}  // namespace varnok
