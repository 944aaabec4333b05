#pragma once
// What the shell is told when there is no roster to work on: why, and the game folders found,
// each as a command to copy that runs the editor, or the same command, on that very folder.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "base/charset.h"
#include "base/environment.h"
#include "base/interruption.h"
#include "commands/command_rows.h"
#include "roster/game_folder.h"
#include "roster/roster_access.h"

namespace varnok {

// How many game folders found the shell is told of when there is no roster to work on.
constexpr std::size_t FOLDERS_NAMED_MOST = 3;

// Where the game folders told of are looked for: below the folder the player named, or, when they
// named none, wherever the player's search looks (DOSBox's configuration, the stores).
struct FolderSearchStart {
    std::filesystem::path dir;
    bool given = false;
};

// dir as an absolute path without . and .. and without a separator at its end.
std::string absoluteFolder(const std::filesystem::path& dir);

// The first line the editor leaves in the shell when the roster of folder could not be opened:
// why (refusal, a chmod to run quoted as a shell takes it in charset), and how to name the game
// folder.
std::string unopenedRosterLine(const std::filesystem::path& folder, const RosterRefusal& refusal,
                               const Charset& charset);

// Up to FOLDERS_NAMED_MOST game folders found from start, other than refused, each a command to copy
// that names that very folder when pasted, quoted for a shell in charset: the editor on it
// ("varnok-roster FOLDER") when commandWords is empty, else "varnok-roster -C FOLDER" and
// commandWords, each quoted where a shell needs it. The search asks interrupts between folders.
std::vector<std::string> gameFolderCommandLines(const std::filesystem::path& refused, const FolderSearchStart& start,
                                                const std::vector<std::string>& commandWords, const Environment& player,
                                                const Charset& charset, InterruptSource& interrupts);

// Whether dir holds no roster.dat in any case.
bool holdsNoRoster(const std::filesystem::path& dir);

// Ends command, started in folder, which holds no roster: a command never guesses where a script
// meant it to write, so it says that the roster is missing and gives the same command on each game
// folder found, and ends with status 3 (or its row's trouble status).
int endWithoutRoster(const GameFolder& folder, const RosterCommand& command, const Charset& charset);

}  // namespace varnok
