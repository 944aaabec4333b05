#pragma once
// Why the roster of a game folder cannot be edited, in words that tell the player what to do.
#include <filesystem>
#include <string>

#include "roster/game_folder.h"

namespace varnok {

// Why a roster cannot be opened: the reason, and the roster a chmod would open to its owner (empty
// when none would), left for the shell line to quote in the terminal's character set.
struct RosterRefusal {
    std::string reason;
    std::filesystem::path chmodTarget{};
};

// Why the roster of folder cannot be opened for reading and writing as a regular file: that there
// is none, that it is no regular file, a permission missing (with the roster to chmod, when the
// player owns the file), a read-only file system, or the system's own reason. An empty reason when
// it can. Two names that could each be the roster are a failure (ENOTUNIQ), as for every game file.
RosterRefusal whyRosterWillNotOpen(const GameFolder& folder);

}  // namespace varnok
