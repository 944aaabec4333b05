#pragma once
// Questions about files whose failure is an answer, not a stop: the program goes on either way.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnok {

// What stands at a path.
enum class FileKind { missing, regular, folder, other, unknown };

// What stands at path, following symbolic links; `unknown` when it cannot be examined.
FileKind fileKindAt(const std::filesystem::path& path);
// What stands at path itself, a symbolic link not followed (and so `other`).
FileKind entryKindAt(const std::filesystem::path& path);
// Creates path as a new empty file (mode 0666 less the umask); never opens one that is there.
// Returns 0, or the system's error number (EEXIST when something is there already).
int createNewFile(const std::filesystem::path& path);
// Whether this process may read path.
bool mayRead(const std::filesystem::path& path);
// What stands at path itself, a symbolic link not followed, in words for a message: "a folder",
// "a FIFO", "a symbolic link", "a device", "a socket", "a regular file"; empty when nothing does.
std::string entryKindWords(const std::filesystem::path& path);
// Whether path itself is a regular file with no other name (not a link of any kind).
bool isLoneRegularFileAt(const std::filesystem::path& path);
// The names in the folder dir that begin with prefix, exactly, in the folder's order; none when the
// folder cannot be read.
std::vector<std::string> namesStartingWith(const std::filesystem::path& dir, std::string_view prefix);

// The names in the folder dir of the folders that stand there themselves (a symbolic link to a
// folder is none), in byte order; none when the folder cannot be read.
std::vector<std::string> subfolderNames(const std::filesystem::path& dir);
// The bytes of the regular file at path when it holds at most mostBytes; nothing when it cannot be
// read, is no regular file (a pipe is never waited on) or is larger: a probe, its failure forgotten.
std::optional<std::string> smallFileText(const std::filesystem::path& path, std::size_t mostBytes);

// Whether two file names are the same but for the case of their ASCII letters, as DOS, which
// keeps its names in capitals, takes them.
bool sameIgnoringCase(std::string_view one, std::string_view other);
// The names in the folder dir that are name ignoring case (name itself among them when it is
// there), in the folder's order; none when the folder cannot be read.
std::vector<std::string> namesIgnoringCase(const std::filesystem::path& dir, std::string_view name);

// The size of the file at path opened with the open(2) flags; nothing when it cannot be opened
// (a probe, its failure forgotten).
std::optional<long> sizeWhenOpened(const std::filesystem::path& path, int flags);
// Whether path itself (not what a link leads to) is a regular file: a probe, its failure forgotten.
bool isRegularFileAt(const std::filesystem::path& path);
// Removes the name path; a failure is forgotten.
void removeQuietly(const std::filesystem::path& path);

// What tells one file from another whatever names it has: its device and inode.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
// Whether a path's last name is followed when it is a symbolic link.
enum class Links { follow, noFollow };
// The identity of what path names; nothing when it names nothing (a probe: the failure is
// forgotten).
std::optional<FileIdentity> identityAt(const std::filesystem::path& path, Links links);

// What stands under a name itself (a link is not followed), as one look finds it: its kind and,
// when something stands there, its identity.
struct EntryFound {
    FileKind kind = FileKind::missing;
    std::optional<FileIdentity> identity;
};
EntryFound entryAt(const std::filesystem::path& path);
// Every name in the folder dir, in the folder's order; nothing when the folder cannot be read.
std::optional<std::vector<std::string>> folderNames(const std::filesystem::path& dir);

}  // namespace varnok
