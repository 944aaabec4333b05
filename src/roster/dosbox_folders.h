#pragma once
// The player's DOSBox configuration files and the folders their mount lines mount, read by pure
// functions; the search of those folders is game_folder_search.h's.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/environment.h"

namespace varnok {

// How far below a mounted folder game folders are looked for.
constexpr int MOUNT_SEARCH_DEPTH = 2;
// Configuration files are a few kilobytes; a larger file is no DOSBox configuration.
constexpr std::size_t DOSBOX_CONFIG_BYTES_MOST = 1 << 20;

// The folder words of the mount lines of a DOSBox configuration text, in order, as written: the
// lines of its [autoexec] section whose first word, less a leading @, is MOUNT; their options
// dropped, the folder is the second word after MOUNT. A -u line unmounts and mounts nothing.
std::vector<std::string> mountedFolderWords(std::string_view configText);

// Finds the home folder of a user by login name.
using UserHomeLookup = std::function<std::optional<std::filesystem::path>(const std::string& name)>;

// The folders a mount's folder word may name: a leading ~ or ~user is that home folder; a relative
// path is tried against the configuration file's folder and against home, since DOSBox takes it
// from the folder it was started in, which no file tells.
std::vector<std::filesystem::path> mountedFolderPaths(const std::string& word,
                                                      const std::filesystem::path& configFolder,
                                                      const std::filesystem::path& home, UserHomeLookup userHome);

// The configuration files in dir whose names begin with prefix and end with ".conf", in byte order.
std::vector<std::filesystem::path> configFilesIn(const std::filesystem::path& dir, std::string_view prefix);

// The configuration files DOSBox 0.74, DOSBox Staging (its Flatpak too) and DOSBox-X read for the
// player, in the order they are searched; those that are not there among them.
std::vector<std::filesystem::path> dosboxConfigFiles(const Environment& player);

}  // namespace varnok
