#pragma once
// Questions about files whose failure is an answer, not a stop: the program goes on either way.
#include <filesystem>

namespace varnok {

// What stands at a path.
enum class FileKind { missing, regular, folder, other, unknown };

// What stands at path, following symbolic links; `unknown` when it cannot be examined.
FileKind fileKindAt(const std::filesystem::path& path);
// Creates path as a new empty file (mode 0666 less the umask); never opens one that is there.
// Returns 0, or the system's error number (EEXIST when something is there already).
int createNewFile(const std::filesystem::path& path);
// Whether this process may read path.
bool mayRead(const std::filesystem::path& path);

} // namespace varnok
