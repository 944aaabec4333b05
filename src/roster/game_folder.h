#pragma once
// The simulation's folder and the fixed names of the files the editor uses there.
#include <filesystem>
#include <string>
#include <string_view>

namespace varnok {

// The folder the editor works in: the current directory when a player runs it.
struct GameFolder {
    std::filesystem::path dir;
};

inline std::filesystem::path rosterPath(const GameFolder& folder) { return folder.dir / "roster.dat"; }
inline std::filesystem::path rosterBackupPath(const GameFolder& folder) { return folder.dir / "roster.dat.bak"; }
// The start of the name of a backup's temporary file, beside the backup; random characters end it.
inline std::string backupTemporaryPrefix(const GameFolder& folder) {
    return "." + rosterBackupPath(folder).filename().string() + ".";
}
inline std::filesystem::path exchangePath(const GameFolder& folder) { return folder.dir / "vnokwing.dat"; }
inline std::filesystem::path simulationPath(const GameFolder& folder) { return folder.dir / "varnok.dat"; }

// The simulation file must be larger than this for the phoenix count to be shown.
constexpr long PHOENIX_PROBE_SIZE = 422837;

// Whether name is that of a backup of the roster: "roster.dat.bak", or one of the temporary
// files a backup is written to before it is renamed into place (".roster.dat.bak." and six
// characters).
bool isRosterBackupName(std::string_view name);

// Whether path can be opened for reading and writing: a probe of a game file's presence, whose
// failure is forgotten.
bool opensForReadWrite(const std::filesystem::path& path);

// Whether "varnok.dat" is large enough for the phoenix line; a file that cannot be opened is not.
// A probe: its failure is forgotten.
bool phoenixLineShown(const GameFolder& folder);

} // namespace varnok
