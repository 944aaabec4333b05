/*
 * Settles which names on disk the roster, exchange and simulation files go by, and builds the
 * names of the roster's backups from the result. findGameFiles does the directory lookups and
 * stores a path or an ambiguity message in each Found. The path functions later only read that
 * store, so a GameFolder that never went through findGameFiles gives empty paths. The roster has
 * to be looked up before the exchange file, whose name may be modelled on it.
 */
#include "roster/game_folder.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <vector>

#include "base/ascii_case.h"
#include "base/checked_file.h"
#include "base/failure.h"
#include "base/file_probes.h"

namespace varnok {
namespace {

// The game file called name in folder, under name itself or, when that is not there, under the one
// name that is name in another case; nothing when there is none.
std::optional<std::filesystem::path> findGameFile(const GameFolder& folder, std::string_view name) {
    const std::filesystem::path exact = folder.dir / name;
    // An exact match ends the search, so roster.dat beside ROSTER.DAT is no ambiguity; only
    // without it do the other spellings count.
    if (identityAt(exact, Links::noFollow))
        return exact;
    std::vector<std::string> names = namesIgnoringCase(folder.dir, name);
    if (names.empty())
        return std::nullopt;
    if (names.size() > 1) {
        // Sorting makes the message the same whatever order the directory lists its names in.
        std::ranges::sort(names);
        std::string listed;
        for (const std::string& found : names) {
            if (!listed.empty())
                listed += ", ";
            listed += (folder.dir / found).string();
        }
        failIo(ENOTUNIQ, "more than one file could be " + std::string(name) + ": " + listed);
    }
    return folder.dir / names.front();
}

// The case a part of a name between dots is written in.
enum class LetterCase { lower, upper, capitalised };

// ROSTER2 counts as upper, since digits are neither case, and so does a lone R, because the
// capitals test comes first. Roster is capitalised; rOSTER, RoSter, 123 and an empty part all fall
// through to lower.
LetterCase caseOf(std::string_view part) {
    const bool upper = std::ranges::any_of(part, isAsciiUpper);
    if (upper && std::ranges::none_of(part, isAsciiLower))
        return LetterCase::upper;
    if (!part.empty() && isAsciiUpper(part.front()) && std::ranges::none_of(part.substr(1), isAsciiUpper))
        return LetterCase::capitalised;
    return LetterCase::lower;
}

char inCase(char c, bool upper) { return upper ? asciiUpper(c) : asciiLower(c); }

// Returns at least one part, even for an empty name, and nameInCaseOf relies on that when it takes
// size() - 1. The parts are views into name, so its characters must outlive them.
std::vector<std::string_view> partsBetweenDots(std::string_view name) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t dot = name.find('.', start);
        parts.push_back(name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos)
            return parts;
        start = dot + 1;
    }
}

// name in the case of model, part by part between the dots: a part of model in capitals gives
// capitals, one with only its first letter a capital gives that, any other lower case.
std::string nameInCaseOf(std::string_view name, std::string_view model) {
    const std::vector<std::string_view> modelParts = partsBetweenDots(model);
    std::string written;
    std::size_t index = 0;
    for (std::string_view part : partsBetweenDots(name)) {
        if (index > 0)
            written += '.';
        // A name with more parts than the model reuses the model's last part. With the model
        // Roster.DAT, vnokwing.dat becomes Vnokwing.DAT.
        const LetterCase letterCase = caseOf(modelParts[std::min(index, modelParts.size() - 1)]);
        for (std::size_t i = 0; i < part.size(); ++i)
            written +=
                inCase(part[i], letterCase == LetterCase::upper || (letterCase == LetterCase::capitalised && i == 0));
        ++index;
    }
    return written;
}

}  // namespace

std::filesystem::path gameFilePath(const GameFolder& folder, std::string_view name) {
    return findGameFile(folder, name).value_or(folder.dir / name);
}

namespace {

// An exchange file already there keeps its own spelling; the roster's case matters only for one
// still to be made.
std::filesystem::path lookForExchange(const GameFolder& folder, const std::filesystem::path& roster) {
    if (std::optional<std::filesystem::path> found = findGameFile(folder, EXCHANGE_NAME))
        return *found;
    return folder.dir / nameInCaseOf(EXCHANGE_NAME, roster.filename().string());
}

}  // namespace

namespace {

// The file found by look, or the failure of two names that could each be it, kept for later.
template <typename Look>
GameFolder::Found found(Look look) {
    // Only ENOTUNIQ is kept for later; any other failure leaves at once. Without this, two
    // spellings of one file would stop operations that never use that file.
    try {
        return {.path = look(), .ambiguity = {}};
    } catch (const IoFailure& failure) {
        if (failure.code != ENOTUNIQ)
            throw;
        return {.path = {}, .ambiguity = failure.what()};
    }
}

// An empty ambiguity marks a usable path. The kept failure is raised again on each request, not
// just the first.
std::filesystem::path pathOf(const GameFolder::Found& file) {
    if (!file.ambiguity.empty())
        failIo(ENOTUNIQ, file.ambiguity);
    return file.path;
}

}  // namespace

void findGameFiles(GameFolder& folder) {
    folder.roster = found([&] { return gameFilePath(folder, ROSTER_NAME); });
    // This lookup reads folder.roster, so it must follow the assignment above. An ambiguous roster
    // has an empty path, and the plain lower-case name then serves as the model.
    folder.exchange = found([&] {
        return lookForExchange(folder, folder.roster.path.empty() ? folder.dir / ROSTER_NAME : folder.roster.path);
    });
    folder.simulation = found([&] { return gameFilePath(folder, SIMULATION_NAME); });
}

GameFolder gameFolderAt(const std::filesystem::path& dir) {
    GameFolder folder{dir};
    findGameFiles(folder);
    return folder;
}

std::filesystem::path rosterPath(const GameFolder& folder) { return pathOf(folder.roster); }

std::filesystem::path exchangePath(const GameFolder& folder) { return pathOf(folder.exchange); }

std::filesystem::path simulationPath(const GameFolder& folder) { return pathOf(folder.simulation); }

std::filesystem::path rosterBackupPath(const std::filesystem::path& roster, int generation) {
    std::string name = roster.filename().string();
    name += ".bak";
    // Generation 0 has no number: ROSTER.DAT.bak, then ROSTER.DAT.bak.1. The range is not checked
    // here, so a negative generation gives the name of generation 0.
    if (generation > 0) {
        name += '.';
        name += std::to_string(generation);
    }
    // Only the last component changes, so a backup lies in the same folder as its roster.
    return std::filesystem::path(roster).replace_filename(name);
}

std::filesystem::path rosterBackupPath(const GameFolder& folder, int generation) {
    return rosterBackupPath(rosterPath(folder), generation);
}

std::string backupTemporaryPrefix(const std::filesystem::path& roster) {
    std::string prefix(1, '.');
    prefix += rosterBackupPath(roster).filename().string();
    prefix += ".tmp-";
    return prefix;
}

// Expects a bare file name, since the whole of it is compared and a leading folder would prevent a
// match.
bool isGameFileName(std::string_view name) {
    for (std::string_view game : {ROSTER_NAME, EXCHANGE_NAME, SIMULATION_NAME})
        if (sameIgnoringCase(name, game))
            return true;
    const std::filesystem::path roster(ROSTER_NAME);
    // With ten generations the last name matched is roster.dat.bak.9; roster.dat.bak.10 is not
    // taken for a backup.
    for (int generation = 0; generation < BACKUP_GENERATIONS; ++generation)
        if (sameIgnoringCase(name, rosterBackupPath(roster, generation).filename().string()))
            return true;
    const std::string temporaryPrefix = backupTemporaryPrefix(roster);
    // The prefix has 20 characters, so with a suffix of six only names of exactly 26 match. The
    // suffix characters themselves are not examined.
    return name.size() == temporaryPrefix.size() + UNIQUE_SUFFIX_SIZE &&
           sameIgnoringCase(name.substr(0, temporaryPrefix.size()), temporaryPrefix);
}

bool phoenixLineShown(const GameFolder& folder) {
    // The file is opened for writing as well as reading, so one the player may only read does not
    // show the line.
    const std::optional<long> size = sizeWhenOpened(simulationPath(folder), O_RDWR);
    // The bound itself is excluded: 422837 bytes hide the line, 422838 show it.
    return size && *size > PHOENIX_PROBE_SIZE;
}

}  // namespace varnok
