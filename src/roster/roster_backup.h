#pragma once
// The copy of "roster.dat" a run makes before its first save, so that a save gone wrong can be undone
// by hand.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "roster/game_folder.h"

namespace varnok {

// Replaces "roster.dat.bak" with bytes: they go to a temporary file beside it, are flushed to the
// disk and only then renamed over the old backup, so that at every moment one whole backup stands.
// Returns the system's reason when that cannot be done; nothing of the attempt is left behind then.
std::optional<std::string> replaceRosterBackup(const GameFolder& folder, std::span<const std::uint8_t> bytes);

} // namespace varnok
