#include "roster/roster_access.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

#include "base/checked_file.h"
#include "base/user_accounts.h"

namespace varnok {
namespace {

// Why a roster that may not be written cannot be: its owner may allow it, anyone else must ask.
RosterRefusal writeRefusal(const std::filesystem::path& roster) {
    const std::string name = roster.filename().string();
    const std::optional<FileOwner> owner = ownerAt(roster);
    if (!owner)
        return {"no permission to write " + name};
    if (owner->isThisUser)
        return {"no permission to write " + name, roster};
    return {"no permission to write " + name + ", which belongs to " + owner->name};
}

}  // namespace

RosterRefusal whyRosterWillNotOpen(const GameFolder& folder) {
    const std::filesystem::path roster =
        std::filesystem::absolute(gameFilePath(folder, ROSTER_NAME)).lexically_normal();
    const std::string name = roster.filename().string();
    // What stands there comes first: a pipe or a device is no roster, whoever may open it.
    const FileKind kind = fileKindAt(roster);
    if (kind == FileKind::folder || kind == FileKind::other)
        return {name + " is not a regular file"};
    const FileOpenAttempt attempt = tryOpenRegularFile(roster, O_RDWR | O_NOCTTY);
    if (attempt.file)
        return {""};
    switch (attempt.error) {
    case 0:
    case EISDIR: return {name + " is not a regular file"};
    case ENOENT: return {"there is no " + name};
    case EROFS: return {name + " is on a read-only file system"};
    case EACCES:
    case EPERM:
        if (const FileOpenAttempt reading = tryOpenRegularFile(roster, O_RDONLY | O_NOCTTY);
            !reading.file && (reading.error == EACCES || reading.error == EPERM))
            return {"no permission to read " + name};
        return writeRefusal(roster);
    default: return {name + ": " + std::strerror(attempt.error)};
    }
}

}  // namespace varnok
