#pragma once
// The readers of the files in which game stores list the games they installed: Steam's
// libraryfolders.vdf and Heroic's installed.json, and the mount words of a store's own DOSBox
// configuration, which may be written for DOSBox on Windows. Pure functions of the text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnok {

// A store's list is a few kilobytes; a larger file is no such list.
constexpr std::size_t STORE_LIST_BYTES_MOST = 1 << 20;
// How deep the blocks of a store's list may nest before the reading stops: the lists nest three
// or four levels.
constexpr int STORE_LIST_NESTING_MOST = 64;

// The library folders that Steam's libraryfolders.vdf (Valve's KeyValues text: quoted tokens with
// backslash escapes, nested braces, // comments) lists, in order, as written: the "path" value of
// each numbered block of its "libraryfolders" block, or, in the older form, the value of each
// numbered key there. A text that breaks off gives those read before the break; blocks nested
// deeper than STORE_LIST_NESTING_MOST end the reading.
std::vector<std::string> steamLibraryPaths(std::string_view vdfText);

// The "install_path" of each entry of the "installed" array of Heroic's installed.json, in order;
// none when the text is no JSON or nests deeper than STORE_LIST_NESTING_MOST.
std::vector<std::string> heroicInstallPaths(std::string_view jsonText);

// A mount's folder word from a store's DOSBox configuration as a folder word here: its backslashes
// are folder separators; nothing for a word that names a drive (C:\GAMES), which is no folder here.
std::optional<std::string> storeMountWord(std::string_view word);

}  // namespace varnok
