/*
 * Picks a game folder for the player when the starting one has no roster and the search finds
 * exactly one other, and words the line that tells them so.
 */
#include "commands/game_folder_choice.h"

#include "base/file_probes.h"
#include "commands/command_line.h"
#include "commands/game_folder_lines.h"
#include "roster/game_folder.h"
#include "roster/game_folder_search.h"

namespace varnok {
namespace {

// The search need not go on past two finds: one is chosen, several are not.
constexpr std::size_t FINDS_TO_CHOOSE = 2;

}  // namespace

std::optional<ChosenGameFolder> onlyGameFolder(const std::filesystem::path& dir, bool dirGiven,
                                               const Environment& player, InterruptSource& interrupts) {
    // A roster here ends the matter before any search, whether or not the folder was given.
    if (!namesIgnoringCase(dir, ROSTER_NAME).empty())
        return std::nullopt;
    const FoundGameFolders finds = dirGiven ? gameFoldersBelow(absoluteFolder(dir), player, interrupts, FINDS_TO_CHOOSE)
                                            : playerGameFolders(player, interrupts, FINDS_TO_CHOOSE);
    // The limit of two makes this test enough: a size of 0 means none, and 2 means two or more.
    if (finds.found.size() != 1)
        return std::nullopt;
    return ChosenGameFolder{.folder = absoluteFolder(finds.found.front().folder),
                            .place = finds.placeOf(finds.found.front())};
}

// The finished line is filtered as a whole, which covers both the folder and the place.
std::string editingLine(const ChosenGameFolder& chosen, const Charset& charset) {
    return withoutControlBytes(std::string(PROGRAM_NAME) + ": editing " + chosen.folder + ", found through " +
                                   chosen.place + "; name another with " + PROGRAM_NAME + " DIR",
                               charset);
}

}  // namespace varnok
