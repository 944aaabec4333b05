/*
 * Wraps Linux file calls around an owned descriptor that is kept with its path, so that a failure
 * can name the file. Opening goes through one attempt that admits regular files only, and reads
 * and writes then loop until the kernel has moved everything asked for. One family of functions
 * ends in a fail call on error, while the try functions hand back an error number, 0 for success,
 * and leave the decision to the caller; tryLockFile is the exception, as it returns whether to go
 * on and still fails on unexpected errors. Positioned reads and writes leave the descriptor's
 * offset alone, whereas writeAll and appendWhole write wherever that offset, or O_APPEND, puts
 * them. Locks belong to the open descriptor and last until it is closed.
 */
#include "base/checked_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "base/system_calls.h"

namespace varnok {

// The source is left with -1, which the destructor skips, so a descriptor is closed by one owner
// only.
CheckedFile::CheckedFile(CheckedFile&& other) noexcept : fd(std::exchange(other.fd, -1)), path(std::move(other.path)) {}

CheckedFile& CheckedFile::operator=(CheckedFile&& other) noexcept {
    // Without this test, assigning a file to itself would close the descriptor it is about to
    // keep.
    if (this != &other) {
        if (fd >= 0)
            ::close(fd);
        fd = std::exchange(other.fd, -1);
        path = std::move(other.path);
    }
    return *this;
}

CheckedFile::~CheckedFile() {
    // An error from close is dropped here, as a destructor cannot report it; code that must know
    // whether closing worked calls closeFile or tryCloseFile first.
    if (fd >= 0)
        ::close(fd);
}

CheckedFile openCheckedFile(const std::filesystem::path& path, int flags) {
    std::string name = path.string();
    // The mode 0666 matters only when the call creates the file, and the process's umask takes
    // bits from it: with umask 022 the file gets 0644. O_CLOEXEC keeps the descriptor out of
    // programs started later.
    int fd = ::open(name.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0)
        failWithErrno((flags & O_CREAT) != 0 ? "create" : "open", name);
    return CheckedFile{fd, std::move(name)};
}

// Opens the same path again with other flags, giving a descriptor with its own offset and its own
// locks. The first one stays open and valid.
CheckedFile reopenFile(const CheckedFile& file, int flags) {
    CheckedFile again = openCheckedFile(file.path, flags);
    struct stat first {};
    struct stat second {};
    if (::fstat(file.fd, &first) != 0 || ::fstat(again.fd, &second) != 0)
        failWithErrno("examine", file.path);
    // A path can be renamed over between the two opens, so only an equal device and inode pair
    // proves that both descriptors mean one file.
    if (first.st_dev != second.st_dev || first.st_ino != second.st_ino)
        failIo(ESTALE, file.path + " was replaced by another file while it was in use");
    return again;
}

// Has three outcomes: a file with error 0, no file with an error number, and no file with error 0,
// which means the path exists but is a pipe, device or other thing that is neither a regular file
// nor a folder.
FileOpenAttempt tryOpenRegularFile(const std::filesystem::path& path, int flags) {
    const std::string name = path.string();
    struct stat status {};
    // O_NONBLOCK keeps the open of a pipe from waiting for its other end; the kind of file can be
    // checked only once the open has returned.
    const int fd = ::open(name.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        // A pipe nobody reads cannot be opened for writing without waiting.
        if (error == ENXIO && ::stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
            return {.file = std::nullopt, .error = 0};
        return {.file = std::nullopt, .error = error};
    }
    // From here the descriptor has an owner, so each early return below closes it.
    CheckedFile file{fd, name};
    if (::fstat(fd, &status) != 0)
        return {.file = std::nullopt, .error = errno};
    if (S_ISDIR(status.st_mode))
        return {.file = std::nullopt, .error = EISDIR};
    if (!S_ISREG(status.st_mode))
        return {.file = std::nullopt, .error = 0};
    return {.file = std::move(file), .error = 0};
}

// Returns empty only for something that is not a regular file, and leaves the wording of that to
// the caller; every real error fails here.
std::optional<CheckedFile> openRegularFile(const std::filesystem::path& path, int flags) {
    FileOpenAttempt attempt = tryOpenRegularFile(path, flags);
    if (attempt.file || attempt.error == 0)
        return std::move(attempt.file);
    // The attempt's own cleanup may have changed errno since the error was recorded, and
    // failWithErrno is given no number, so it is put back first.
    errno = attempt.error;
    // A folder fails as reading one would.
    failWithErrno(attempt.error == EISDIR ? "read" : (flags & O_CREAT) != 0 ? "create" : "open", path.string());
}

namespace {

// The magic numbers statfs gives for the kernel's own file systems: proc, sysfs, debugfs, tracefs,
// securityfs, configfs, cgroup, cgroup2, efivarfs, bpf, pstore.
constexpr std::array<unsigned long, 11> KERNEL_FILE_SYSTEMS = {
    0x9fa0,   0x62656572, 0x64626720, 0x74726163, 0x73636673, 0x62656570,
    0x27e0eb, 0x63677270, 0xde5e81e4, 0xcafe4a11, 0x6165676c,
};

}  // namespace

bool onKernelFileSystem(const CheckedFile& file) {
    struct statfs system {};
    if (::fstatfs(file.fd, &system) != 0)
        failWithErrno("examine", file.path);
    // The type of f_type differs between platforms; the cast brings it to the table's type for the
    // comparison.
    const auto type = static_cast<unsigned long>(system.f_type);
    return std::find(KERNEL_FILE_SYSTEMS.begin(), KERNEL_FILE_SYSTEMS.end(), type) != KERNEL_FILE_SYSTEMS.end();
}

void removeFile(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0)
        failWithErrno("remove", path.string());
}

// Cutting the file does not move the descriptor's offset: after 100 bytes were written, a
// following writeAll without O_APPEND would begin at byte 100 and leave zeros before it.
void truncateFile(const CheckedFile& file) {
    if (::ftruncate(file.fd, 0) != 0)
        failWithErrno("empty", file.path);
}

CheckedFile openRegularFileToRead(const std::filesystem::path& path) {
    std::optional<CheckedFile> file = openRegularFile(path, O_RDONLY);
    if (!file)
        failIo(EINVAL, "cannot read " + path.string() + ": it is not a regular file");
    return std::move(*file);
}

long regularFileSize(const std::filesystem::path& path) {
    CheckedFile file = openRegularFileToRead(path);
    const long size = fileSize(file);
    closeFile(file);
    return size;
}

CheckedFile openRegularFileToWrite(const std::filesystem::path& path) {
    std::optional<CheckedFile> file = openRegularFile(path, O_RDWR);
    if (!file)
        failIo(EINVAL, "cannot write " + path.string() + ": it is not a regular file");
    return std::move(*file);
}

void closeFile(CheckedFile& file) {
    // The descriptor is given up before close is called, since Linux releases it even when close
    // reports an error. A second close by the destructor could hit an unrelated file that got the
    // same number.
    int fd = std::exchange(file.fd, -1);
    if (::close(fd) != 0)
        failWithErrno("close", file.path);
}

long fileSize(const CheckedFile& file) {
    struct stat status {};
    if (::fstat(file.fd, &status) != 0)
        failWithErrno("examine", file.path);
    return static_cast<long>(status.st_size);
}

std::chrono::system_clock::time_point modificationTime(const CheckedFile& file) {
    struct stat status {};
    if (::fstat(file.fd, &status) != 0)
        failWithErrno("examine", file.path);
    // The cast is needed because the clock's tick may be coarser than the nanoseconds the file
    // system gives.
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
}

// Returns fewer bytes than asked for only at the end of the file: 100 bytes asked for at position
// 40 of a 90-byte file give 50. The rest of the buffer is left untouched.
std::size_t readUpTo(const CheckedFile& file, long position, std::span<std::uint8_t> bytes) {
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = retryInterrupted([&] {
            return ::pread(file.fd, bytes.data() + got, bytes.size() - got, position + static_cast<long>(got));
        });
        if (n < 0)
            failWithErrno("read", file.path);
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

void readAt(const CheckedFile& file, long position, std::span<std::uint8_t> bytes) {
    // A short read is a failure here, and the message names the first byte that was not there:
    // position 40 with 50 bytes read gives byte 90.
    std::size_t got = readUpTo(file, position, bytes);
    if (got < bytes.size())
        failReadPastEnd(file, position, got);
}

void failReadPastEnd(const CheckedFile& file, long position, std::size_t got) {
    failIo(READ_PAST_END, file.path + " ends before byte " + std::to_string(position + static_cast<long>(got)));
}

// How often, and how far apart, readUpToSteady reads a file that keeps changing.
constexpr int STEADY_READ_TRIES = 50;
// With 50 tries, a file that never settles is given up after at least half a second of pauses.
constexpr std::chrono::milliseconds STEADY_READ_PAUSE{10};

// For reading without a lock: the bytes count as steady once two reads in a row give the same
// length and contents. Each mismatch makes the newer read the one to compare with next.
std::size_t readUpToSteady(const CheckedFile& file, long position, std::span<std::uint8_t> bytes) {
    std::size_t got = readUpTo(file, position, bytes);
    std::vector<std::uint8_t> again(bytes.size());
    for (int tries = 0; tries < STEADY_READ_TRIES; ++tries) {
        const std::size_t gotAgain = readUpTo(file, position, again);
        if (gotAgain == got && std::equal(again.begin(), again.begin() + static_cast<long>(got), bytes.begin()))
            return got;
        // The whole buffer is copied, though only the first gotAgain bytes are from this read;
        // callers must go by the returned count.
        std::copy(again.begin(), again.end(), bytes.begin());
        got = gotAgain;
        std::this_thread::sleep_for(STEADY_READ_PAUSE);
    }
    failIo(EAGAIN, file.path + " keeps changing while it is read");
}

std::size_t readShared(const CheckedFile& file, long position, std::span<std::uint8_t> bytes,
                       InterruptSource& interrupts, std::chrono::milliseconds patience) {
    // A lock obtained here is not released on return, so the caller can go on working with what
    // was read until it closes the file.
    if (tryLockFile(file, FileLock::shared, interrupts, patience))
        return readUpTo(file, position, bytes);
    return readUpToSteady(file, position, bytes);
}

void writeFileAt(const CheckedFile& file, long position, std::span<const std::uint8_t> bytes) {
    if (const int error = tryWriteFileAt(file, position, bytes); error != 0) {
        // WRITE_TOOK_NOTHING stands for a write that returned 0 and set no errno, so it gets its
        // own message rather than the system's text.
        if (error == WRITE_TOOK_NOTHING)
            failIo(WRITE_INCOMPLETE, "cannot write byte " + std::to_string(position) + " of " + file.path);
        failWithError(error, "write", file.path);
    }
}

// Makes a single write call and does not continue a short one, so an entry goes in whole or is
// taken out again. The file must be open with O_APPEND or stand at its end. If 12 bytes of a
// 20-byte entry reach a 100-byte file, it is cut back to 100.
void appendWhole(const CheckedFile& file, std::string_view bytes) {
    const long before = fileSize(file);
    const ssize_t put = retryInterrupted([&] { return ::write(file.fd, bytes.data(), bytes.size()); });
    if (put < 0)
        failWithErrno("write", file.path);
    if (static_cast<std::size_t>(put) != bytes.size()) {
        int ignored = ::ftruncate(file.fd, before);
        (void)ignored;
        failIo(WRITE_INCOMPLETE, "cannot write a whole entry to " + file.path);
    }
}

// Replaces everything from position to the end. In a 100-byte file with position 80, 10 new bytes
// end at 90 and the file is shortened to that, while 30 end at 110 and need no shortening.
void replaceTailWhole(const CheckedFile& file, long position, std::string_view bytes) {
    const long before = fileSize(file);
    std::vector<std::uint8_t> formerTail(static_cast<std::size_t>(std::max(0L, before - position)));
    // The old tail is read before anything is written, so a failure to read it leaves the file
    // unchanged.
    readAt(file, position, formerTail);
    const ssize_t put = retryInterrupted([&] { return ::pwrite(file.fd, bytes.data(), bytes.size(), position); });
    const long end = position + static_cast<long>(bytes.size());
    const bool whole = put >= 0 && static_cast<std::size_t>(put) == bytes.size();
    if (whole && (end >= before || ::ftruncate(file.fd, end) == 0))
        return;
    // The undo calls below can overwrite errno, so the cause of the failure is kept across them.
    const int error = errno;
    if (put > 0) {
        // Cutting to the former length removes what grew past it, then the old tail goes back over
        // the rest: if 25 of 30 bytes went in at 80, the file shrinks from 105 to 100 and bytes 80
        // to 99 are restored. The results are ignored because the first failure is the one
        // reported.
        int ignored = ::ftruncate(file.fd, before);
        ignored = static_cast<int>(::pwrite(file.fd, formerTail.data(), formerTail.size(), position));
        (void)ignored;
    }
    errno = error;
    if (put < 0)
        failWithErrno("write", file.path);
    if (whole)
        failWithErrno("shorten", file.path);
    failIo(WRITE_INCOMPLETE, "cannot write a whole entry to " + file.path);
}

void writeAll(const CheckedFile& file, std::string_view text) {
    if (const int error = tryWriteAll(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        error != 0)
        failWithError(error, "write", file.path);
}

void syncFile(const CheckedFile& file) {
    if (const int error = trySyncFile(file); error != 0)
        failWithError(error, "flush", file.path);
}

namespace {

// The error number of a write that failed, or WRITE_TOOK_NOTHING.
int errorOfWrite(ssize_t written) { return written < 0 ? errno : WRITE_TOOK_NOTHING; }

int errorOf(int result) { return result == 0 ? 0 : errno; }

}  // namespace

int tryWriteAll(const CheckedFile& file, std::span<const std::uint8_t> bytes) {
    // After an error the bytes already written stay in the file, and nothing tells the caller how
    // many; an empty span succeeds without a call.
    while (!bytes.empty()) {
        const ssize_t written = retryInterrupted([&] { return ::write(file.fd, bytes.data(), bytes.size()); });
        if (written <= 0)
            return errorOfWrite(written);
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

int tryWriteFileAt(const CheckedFile& file, long position, std::span<const std::uint8_t> bytes) {
    for (std::size_t put = 0; put < bytes.size();) {
        const ssize_t n = retryInterrupted([&] {
            return ::pwrite(file.fd, bytes.data() + put, bytes.size() - put, position + static_cast<long>(put));
        });
        if (n <= 0)
            return errorOfWrite(n);
        put += static_cast<std::size_t>(n);
    }
    return 0;
}

// Different sizes settle the answer without reading. Otherwise both files are read in step: 150000
// bytes take chunks of 65536, 65536 and 18928.
bool sameContents(const CheckedFile& one, const CheckedFile& other) {
    constexpr std::size_t CHUNK = 64 * 1024;
    const long size = fileSize(one);
    if (fileSize(other) != size)
        return false;
    std::vector<std::uint8_t> ours(CHUNK);
    std::vector<std::uint8_t> theirs(CHUNK);
    for (long position = 0; position < size;) {
        const std::size_t got = readUpTo(one, position, ours);
        // Reading nothing before size is reached means the file shrank meanwhile; answering false
        // also keeps the loop from standing still.
        if (got == 0 || readUpTo(other, position, std::span(theirs).first(got)) != got ||
            !std::equal(ours.begin(), ours.begin() + static_cast<long>(got), theirs.begin()))
            return false;
        position += static_cast<long>(got);
    }
    return true;
}

int trySyncFile(const CheckedFile& file) { return errorOf(::fsync(file.fd)); }

int tryCloseFile(CheckedFile& file) { return errorOf(::close(std::exchange(file.fd, -1))); }

int tryCopyPermissions(const CheckedFile& model, const CheckedFile& file) {
    struct stat status {};
    if (::fstat(model.fd, &status) != 0)
        return errno;
    // The mask keeps the nine read, write and execute bits and drops the file type, set-user-ID,
    // set-group-ID and sticky bits: 0104755 becomes 0755.
    return errorOf(::fchmod(file.fd, status.st_mode & 0777));
}

int tryCopyModificationTime(const CheckedFile& model, const CheckedFile& file) {
    struct stat status {};
    if (::fstat(model.fd, &status) != 0)
        return errno;
    // futimens takes the access time first; UTIME_OMIT leaves that one as it is.
    const std::array<timespec, 2> times{timespec{.tv_sec = 0, .tv_nsec = UTIME_OMIT}, status.st_mtim};
    return errorOf(::futimens(file.fd, times.data()));
}

int tryRename(const std::filesystem::path& from, const std::filesystem::path& to) {
    // An existing file at the target is replaced in one step, so other programs see either the old
    // or the new one. Both paths must be on the same file system.
    return errorOf(::rename(from.c_str(), to.c_str()));
}

// A rename or a new name is stored in the folder, not in the file, so it is sure to survive a
// power failure only after the folder itself is flushed.
int trySyncFolder(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // The error number is taken before close, which could change errno.
    const int error = errorOf(::fsync(fd));
    ::close(fd);
    return error;
}

FileOpenAttempt tryCreateUniqueFile(const std::filesystem::path& dir, std::string_view prefix) {
    // mkostemp writes the chosen name over the X characters, so name holds the real path
    // afterwards. The file starts readable and writable by its owner only.
    std::string name = (dir / (std::string(prefix) + std::string(UNIQUE_SUFFIX_SIZE, 'X'))).string();
    // mkostemp adds O_CREAT|O_EXCL and tries other names while one is taken.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return {.file = std::nullopt, .error = errno};
    return {.file = CheckedFile{fd, std::move(name)}, .error = 0};
}

FileIdentity identityOf(const CheckedFile& file) {
    struct stat status {};
    if (::fstat(file.fd, &status) != 0)
        failWithErrno("examine", file.path);
    return {.device = status.st_dev, .inode = status.st_ino};
}

// How long lockFile sleeps between two tries at a lock another program holds.
constexpr std::chrono::milliseconds LOCK_RETRY_PAUSE{50};

bool tryLockFile(const CheckedFile& file, FileLock kind, std::chrono::milliseconds patience) {
    NoInterrupts none;
    return tryLockFile(file, kind, none, patience);
}

bool tryLockFile(const CheckedFile& file, FileLock kind, InterruptSource& interrupts,
                 std::chrono::milliseconds patience) {
    // A lock that is waited for without a bound would keep Ctrl-C and SIGTERM from ending the
    // editor for as long as another program holds the file: every try returns at once instead.
    const int operation = (kind == FileLock::shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    // The steady clock keeps a change of the system time from stretching or cutting the wait.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (::flock(file.fd, operation) != 0) {
        // Some network and user-space file systems cannot lock at all: the file is still used,
        // as it was before copies of the editor locked it.
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            failWithErrno("lock", file.path);
        // The deadline is looked at only after a failed try, so a patience of 0 still makes one.
        // With 120 ms the tries come at about 0, 50, 100 and 150 ms, and the last one gives up.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // No result is looked at, so an interrupt can end the wait only by an exception thrown
        // from here.
        interrupts.checkInterrupt();
        std::this_thread::sleep_for(LOCK_RETRY_PAUSE);
    }
    return true;
}

// For callers that cannot go on without the lock: running out of patience becomes a failure
// instead of a false to be checked.
void lockFile(const CheckedFile& file, FileLock kind, std::chrono::milliseconds patience) {
    if (!tryLockFile(file, kind, patience))
        failIo(EWOULDBLOCK, file.path + " is locked by another program");
}

}  // namespace varnok
