#pragma once
// Why the roster of a game folder cannot be edited, in words that tell the player what to do.
#include <string>

#include "roster/game_folder.h"

namespace varnok {

// Why the roster of folder cannot be opened for reading and writing as a regular file: that there
// is none, that it is no regular file, a permission missing (with the chmod that gives it, when the
// player owns the file), a read-only file system, or the system's own reason. Empty when it can.
// Two names that could each be the roster are a failure (ENOTUNIQ), as for every game file.
std::string whyRosterWillNotOpen(const GameFolder& folder);

}  // namespace varnok
