#pragma once
// The simulation's folder and the files the editor uses there, found whatever the case of their
// names: a folder copied from a DOS installation holds ROSTER.DAT, VNOKWING.DAT and VARNOK.DAT.
#include <filesystem>
#include <string>
#include <string_view>

namespace varnok {

// The folder the editor works in (the current directory when a player runs it), and the names its
// game files were found under for the operation at hand: a pass of the main menu, a command. An
// operation finds them once (findGameFiles) and hands the folder down, so that nothing on its way
// looks for them again.
struct GameFolder {
    std::filesystem::path dir;
    // A game file as found: its path, or, when two names could each be it, the failure that names
    // them, raised only when the file is asked for.
    struct Found {
        std::filesystem::path path{};
        std::string ambiguity{};
    };
    Found roster{};
    Found exchange{};
    Found simulation{};
};

// Finds the game files of folder for one operation: each under its own name when that is there,
// else under the one name there that is it in another case, else under its own name (a file not
// there yet; the exchange file then takes the case of the roster's name). Two names that could
// each be one file are a failure (ENOTUNIQ).
void findGameFiles(GameFolder& folder);
// The folder at dir with its game files found.
GameFolder gameFolderAt(const std::filesystem::path& dir);

// The names of the game's files as the editor first looks for them.
constexpr std::string_view ROSTER_NAME = "roster.dat";
constexpr std::string_view EXCHANGE_NAME = "vnokwing.dat";
constexpr std::string_view SIMULATION_NAME = "varnok.dat";

// Where the game file called name is in folder: under name itself when that is there, else under
// the one name there that is name in another case, else under name (a file not there yet). Two or
// more names in other cases, and none exactly, are a failure (ENOTUNIQ) that names them: either
// could be the game's.
std::filesystem::path gameFilePath(const GameFolder& folder, std::string_view name);

// The game files as findGameFiles found them. The exchange file, when there is none, is the name
// it is made under: in the case of the roster's own name, so that VNOKWING.DAT stands beside
// ROSTER.DAT.
std::filesystem::path rosterPath(const GameFolder& folder);
std::filesystem::path exchangePath(const GameFolder& folder);
std::filesystem::path simulationPath(const GameFolder& folder);

// How many backups of the roster are kept: those of the last runs that saved, newest first.
constexpr int BACKUP_GENERATIONS = 10;
// Backup generation 0 (the newest) to BACKUP_GENERATIONS - 1 of the roster at roster: its own name
// and ".bak", and from generation 1 on "." and the generation ("ROSTER.DAT.bak.9").
std::filesystem::path rosterBackupPath(const std::filesystem::path& roster, int generation = 0);
std::filesystem::path rosterBackupPath(const GameFolder& folder, int generation = 0);
// The start of the name of a backup's temporary file, beside the backup of the roster at roster
// (".ROSTER.DAT.bak.tmp-"); random characters end it. The marker is one no player types, so that
// the clean-up of left temporary files never takes a file of the player's.
std::string backupTemporaryPrefix(const std::filesystem::path& roster);

// Whether name is, in any case, that of a game file or of a backup of the roster: any generation
// of it, or one of the temporary files a backup is written to before it is renamed into place
// (".roster.dat.bak.tmp-" and six characters).
bool isGameFileName(std::string_view name);

// The simulation file must be larger than this for the phoenix count to be shown.
constexpr long PHOENIX_PROBE_SIZE = 422837;

// Whether "varnok.dat" is large enough for the phoenix line; a file that cannot be opened is not.
// A probe: its failure is forgotten (but not two files that could each be it, as for every game
// file).
bool phoenixLineShown(const GameFolder& folder);

}  // namespace varnok
