#pragma once
// A file descriptor owned by the editor, every transfer of which is checked: a failure stops the
// program with IoFailure.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/file_probes.h"
#include "base/interruption.h"

namespace varnok {

// An open file and the path it was opened by; movable, closed quietly when it goes (a failure
// unwinding), or with a check by closeFile.
struct CheckedFile {
    int fd = -1;
    std::string path;

    CheckedFile() = default;
    CheckedFile(int descriptor, std::string filePath) : fd(descriptor), path(std::move(filePath)) {}
    CheckedFile(CheckedFile&& other) noexcept;
    CheckedFile& operator=(CheckedFile&& other) noexcept;
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;
    ~CheckedFile();
};

// Opens path with the open(2) flags (a file created gets mode 0666 less the umask).
CheckedFile openCheckedFile(const std::filesystem::path& path, int flags);
// Opens the file file was opened by once more, with other open(2) flags, as a second descriptor
// of its own; a file that was put in its place meanwhile is a failure.
CheckedFile reopenFile(const CheckedFile& file, int flags);
// Opens path with the open(2) flags, or gives nothing when it is there but is no regular file (a
// pipe, a device); a folder is the failure stop of reading one. Never waits: O_NONBLOCK keeps a
// pipe from holding the editor until some other program opens its other end.
std::optional<CheckedFile> openRegularFile(const std::filesystem::path& path, int flags);
// Opens the regular file at path for reading; anything else (a pipe, a device) is the failure
// stop, so that a command never waits on it.
CheckedFile openRegularFileToRead(const std::filesystem::path& path);
// The size in bytes of the regular file at path; anything else is the failure stop, as for reading.
long regularFileSize(const std::filesystem::path& path);
// Opens the regular file at path for reading and writing; anything else (a device, a pipe) is the
// failure stop, before anything is written anywhere.
CheckedFile openRegularFileToWrite(const std::filesystem::path& path);
// A try at opening a regular file: the file, or why there is none.
struct FileOpenAttempt {
    std::optional<CheckedFile> file;
    int error = 0;  // the system's error number, or 0 when the path names something but no regular file
};
// The twin of openRegularFile for a caller that goes on when the file cannot be had: never stops
// the program, never waits for a pipe, and gives a folder as EISDIR.
FileOpenAttempt tryOpenRegularFile(const std::filesystem::path& path, int flags);
// Whether the file lives on one of the kernel's own file systems (/proc, /sys and their kind),
// whose "regular" files are no files of bytes that a program could fill.
bool onKernelFileSystem(const CheckedFile& file);

// Removes the name path.
void removeFile(const std::filesystem::path& path);
// Empties the file.
void truncateFile(const CheckedFile& file);

// Closes the file; a failing close is a failure.
void closeFile(CheckedFile& file);

// The file's size in bytes.
long fileSize(const CheckedFile& file);
// When the file's bytes were last changed.
std::chrono::system_clock::time_point modificationTime(const CheckedFile& file);
// Reads up to bytes.size() bytes at position and returns how many came (fewer only at the end).
std::size_t readUpTo(const CheckedFile& file, long position, std::span<std::uint8_t> bytes);
// Reads exactly bytes.size() bytes at position; the end of the file first is READ_PAST_END.
void readAt(const CheckedFile& file, long position, std::span<std::uint8_t> bytes);
// Reads as readUpTo does, again and again until two reads in a row give the same bytes: a read
// is not atomic against another program's write, which it may meet half done. A file that keeps
// changing for as long as that is tried is a failure with code EAGAIN.
std::size_t readUpToSteady(const CheckedFile& file, long position, std::span<std::uint8_t> bytes);
// The failure of a read that met the end of the file got bytes after position.
[[noreturn]] void failReadPastEnd(const CheckedFile& file, long position, std::size_t got);
// Writes all of bytes at position; a write that cannot be completed is WRITE_INCOMPLETE.
void writeFileAt(const CheckedFile& file, long position, std::span<const std::uint8_t> bytes);
// Appends bytes with one write; a write cut short is taken back so that nothing half-written stays.
void appendWhole(const CheckedFile& file, std::string_view bytes);
// Puts bytes in place of the file's bytes from position on, with one write, and ends the file
// after them; a write cut short, or a file that cannot be shortened, gets its former bytes back
// and its former end. Through a descriptor without O_APPEND, which would put the bytes at the end
// instead.
void replaceTailWhole(const CheckedFile& file, long position, std::string_view bytes);
// Writes all of text at the current position, going on after partial writes.
void writeAll(const CheckedFile& file, std::string_view text);
// Flushes what was written to the disk.
void syncFile(const CheckedFile& file);

// The non-throwing twins, for callers that go on after a failure. Each returns 0 when it worked,
// else the system's error number (WRITE_TOOK_NOTHING for a write that took no bytes): errors come
// back explicitly, never left in errno for a later look.
[[nodiscard]] int tryWriteAll(const CheckedFile& file, std::span<const std::uint8_t> bytes);
[[nodiscard]] int tryWriteFileAt(const CheckedFile& file, long position, std::span<const std::uint8_t> bytes);
[[nodiscard]] int trySyncFile(const CheckedFile& file);
[[nodiscard]] int tryCloseFile(CheckedFile& file);
// Gives file the permission bits of model.
[[nodiscard]] int tryCopyPermissions(const CheckedFile& model, const CheckedFile& file);
// Gives file the modification time of model, to the nanosecond; its access time is left alone.
[[nodiscard]] int tryCopyModificationTime(const CheckedFile& model, const CheckedFile& file);
// Renames from over to: to is replaced at once, never missing in between.
[[nodiscard]] int tryRename(const std::filesystem::path& from, const std::filesystem::path& to);
// Flushes a folder's list of names to the disk, so that a rename in it lasts.
[[nodiscard]] int trySyncFolder(const std::filesystem::path& dir);
// Whether two open files hold the same bytes, read a chunk at a time; a read that fails is a failure.
bool sameContents(const CheckedFile& one, const CheckedFile& other);
// How many random characters end the name of a file tryCreateUniqueFile makes.
constexpr std::size_t UNIQUE_SUFFIX_SIZE = 6;
// Creates a new file in dir named prefix and UNIQUE_SUFFIX_SIZE random characters, made with
// O_CREAT|O_EXCL|O_NOFOLLOW (so nothing that stands under a name is ever opened through) and
// mode 0600; a name in use is passed over for another.
FileOpenAttempt tryCreateUniqueFile(const std::filesystem::path& dir, std::string_view prefix);
// The identity of the open file: see FileIdentity.
FileIdentity identityOf(const CheckedFile& file);

// An advisory lock on a whole file: many readers, or one writer.
enum class FileLock { shared, exclusive };
// How long lockFile waits for a lock another program holds before it gives up.
constexpr std::chrono::milliseconds LOCK_PATIENCE{5000};
// Waits up to patience for the lock; it holds until the file is closed. Returns false when another
// program still holds it then. A file system that cannot lock at all leaves the file unlocked.
bool tryLockFile(const CheckedFile& file, FileLock kind, std::chrono::milliseconds patience = LOCK_PATIENCE);
// The same, asking the player's interrupt source between the tries, so Ctrl-C acts while it waits.
bool tryLockFile(const CheckedFile& file, FileLock kind, InterruptSource& interrupts,
                 std::chrono::milliseconds patience = LOCK_PATIENCE);
// The same, where a lock still held by another program is a failure with code EWOULDBLOCK.
void lockFile(const CheckedFile& file, FileLock kind, std::chrono::milliseconds patience = LOCK_PATIENCE);
// Reads bytes at position under a shared lock, or, when another program holds the file past
// patience, without it, as readUpToSteady does. Returns how many bytes came. interrupts is asked
// while the lock is waited for.
std::size_t readShared(const CheckedFile& file, long position, std::span<std::uint8_t> bytes,
                       InterruptSource& interrupts, std::chrono::milliseconds patience = LOCK_PATIENCE);

}  // namespace varnok
