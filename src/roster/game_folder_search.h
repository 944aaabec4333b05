#pragma once
// The search for the player's game folders: those the player's DOSBox mounts, and those in the
// install folders of the games the stores (GOG's installers, Heroic, Lutris, Steam) installed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/interruption.h"
#include "roster/dosbox_folders.h"

namespace varnok {

// How far below a store's install folder game folders are looked for.
constexpr int INSTALL_SEARCH_DEPTH = 3;

// The game folders a search found, each once whatever names it has, in the order found, with the
// file or place that led to each as a player reads it ("~/.dosbox/dosbox-0.74-3.conf",
// "~/GOG Games"); the places are kept once each, since many folders share one.
struct FoundGameFolders {
    // A folder as found, and the index of its place in places.
    struct Found {
        std::string folder;
        std::size_t place = 0;
    };
    std::vector<Found> found;
    std::vector<std::string> places;

    const std::string& placeOf(const Found& one) const { return places[one.place]; }
};

// A search that is to find every game folder there is; one that must only tell one from several
// stops at two.
constexpr std::size_t EVERY_FOLDER = SIZE_MAX;

// The player's game folders: those DOSBox's configuration files mount (and two levels below them),
// then those in the stores' install folders (down to INSTALL_SEARCH_DEPTH levels), and those the
// DOSBox configuration files at the top of an install folder mount. Reads each folder once
// however many names lead to it, follows no symbolic link inside a folder, passes over what it
// cannot read, and reads configuration files and the stores' lists only when they are regular
// files of at most a mebibyte. Asks interrupts between folders, and stops once it has found enough.
FoundGameFolders playerGameFolders(const Environment& player, InterruptSource& interrupts,
                                   std::size_t enough = EVERY_FOLDER);

// The game folders below dir, down to MOUNT_SEARCH_DEPTH levels, found "below" dir as shown to
// the player (with ~ for home), under the same rules.
FoundGameFolders gameFoldersBelow(const std::string& dir, const Environment& player, InterruptSource& interrupts,
                                  std::size_t enough = EVERY_FOLDER);

// path as a player reads it: "~" for home, and "~/" for home's own "/" inside it.
std::string homeShown(const std::string& path, const std::string& home);

}  // namespace varnok
