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
// How many backups of the roster are kept: those of the last runs that saved, newest first.
constexpr int BACKUP_GENERATIONS = 10;
// Backup generation 0 (the newest, "roster.dat.bak") to BACKUP_GENERATIONS - 1 ("roster.dat.bak.9").
inline std::filesystem::path rosterBackupPath(const GameFolder& folder, int generation = 0) {
    std::string name = "roster.dat.bak";
    if (generation > 0)
        name += "." + std::to_string(generation);
    return folder.dir / name;
}
// The start of the name of a backup's temporary file, beside the backup; random characters end it.
inline std::string backupTemporaryPrefix(const GameFolder& folder) {
    return "." + rosterBackupPath(folder).filename().string() + ".";
}
inline std::filesystem::path exchangePath(const GameFolder& folder) { return folder.dir / "vnokwing.dat"; }
inline std::filesystem::path simulationPath(const GameFolder& folder) { return folder.dir / "varnok.dat"; }

// The simulation file must be larger than this for the phoenix count to be shown.
constexpr long PHOENIX_PROBE_SIZE = 422837;

// Whether name is that of a backup of the roster: any generation of it, or one of the temporary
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
