/*
 * Looks up file owners and home folders in the system's user database. Each lookup takes a fresh
 * buffer from accountBuffer, and the strings of the entry found point into it, so the functions
 * copy what they return before the buffer is gone.
 */
#include "base/user_accounts.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace varnok {
namespace {

// The buffer getpwuid_r and getpwnam_r fill: as large as the system suggests, or a size that holds
// any ordinary entry.
std::vector<char> accountBuffer() {
    // sysconf gives -1 when the system suggests no size.
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    return std::vector<char>(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
}

std::string loginNameOf(uid_t id) {
    std::vector<char> buffer = accountBuffer();
    passwd entry{};
    passwd* found = nullptr;
    // A result of 0 with found null means there is no such account; a nonzero result is an error.
    // Both fall back to the number, such as "1234".
    if (::getpwuid_r(id, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        return found->pw_name;
    return std::to_string(id);
}

}  // namespace

std::optional<FileOwner> ownerAt(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    // The effective user id is compared, while homeFolderOfThisUser looks up the real one; the two
    // differ in a set-user-ID run.
    return FileOwner{.isThisUser = status.st_uid == ::geteuid(), .name = loginNameOf(status.st_uid)};
}

std::optional<std::filesystem::path> homeFolderOfUser(const std::string& name) {
    std::vector<char> buffer = accountBuffer();
    passwd entry{};
    passwd* found = nullptr;
    // found must be tested before pw_dir, since it is null when no entry matches.
    if (::getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr)
        return std::nullopt;
    return std::filesystem::path(found->pw_dir);
}

std::optional<std::filesystem::path> homeFolderOfThisUser() {
    std::vector<char> buffer = accountBuffer();
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr)
        return std::nullopt;
    return std::filesystem::path(found->pw_dir);
}

}  // namespace varnok
