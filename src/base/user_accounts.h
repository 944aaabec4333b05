#pragma once
// The system's user accounts as a message or a path needs them: who owns a file, where a user's
// home folder is.
#include <filesystem>
#include <optional>
#include <string>

namespace varnok {

// Who owns a file: whether it is the user the program runs as, and the owner's login name (its
// number when the account has no name).
struct FileOwner {
    bool isThisUser = false;
    std::string name;
};

// The owner of what path names, links followed; nothing when it cannot be examined (a probe).
std::optional<FileOwner> ownerAt(const std::filesystem::path& path);
// The home folder of the user whose login name is name; nothing when there is no such user.
std::optional<std::filesystem::path> homeFolderOfUser(const std::string& name);
// The home folder of the user the program runs as, from the user database whatever HOME says;
// nothing when the account has no entry.
std::optional<std::filesystem::path> homeFolderOfThisUser();

}  // namespace varnok
