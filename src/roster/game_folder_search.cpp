#include "roster/game_folder_search.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "base/file_probes.h"
#include "base/user_accounts.h"
#include "roster/game_folder.h"
#include "roster/store_installs.h"

namespace varnok {
namespace {

// Whether dir holds a roster.dat, in any case, that is no folder.
bool holdsRoster(const std::filesystem::path& dir) {
    return std::ranges::any_of(namesIgnoringCase(dir, ROSTER_NAME), [&](const std::string& name) {
        const FileKind kind = entryKindAt(dir / name);
        return kind != FileKind::folder && kind != FileKind::missing;
    });
}

// The hash of a file identity, for the sets of folders walked.
struct IdentityHash {
    std::size_t operator()(const FileIdentity& identity) const noexcept {
        return std::hash<std::uint64_t>{}(identity.inode * 0x9e3779b97f4a7c15ULL ^ identity.device);
    }
};

// A search under way: the game folders found so far, as plain strings, and every folder walked,
// by identity, with how many levels below it were walked: a folder named again (by another line,
// another store, through a link) is walked again only to go deeper than before. An install folder
// named again has its configuration files read only once.
struct FolderSearch {
    PacedInterrupts interrupts;
    const Environment& player;
    std::size_t enough;
    FoundGameFolders finds{};
    std::unordered_map<FileIdentity, int, IdentityHash> levelsWalked{};
    std::unordered_set<FileIdentity, IdentityHash> installsRead{};
    std::unordered_map<std::string, std::size_t> placeIndex{};
    // Many lines may name one user's home: the accounts are asked once for each name.
    std::unordered_map<std::string, std::optional<std::filesystem::path>> userHomes{};

    bool done() const { return finds.found.size() >= enough; }

    std::size_t placeNamed(const std::string& path) {
        const auto [known, first] = placeIndex.try_emplace(homeShown(path, player.home), finds.places.size());
        if (first)
            finds.places.push_back(known->first);
        return known->second;
    }

    std::optional<std::filesystem::path> userHome(const std::string& name) {
        const auto [known, first] = userHomes.try_emplace(name);
        if (first)
            known->second = homeFolderOfUser(name);
        return known->second;
    }
};

// dir/name, with no second separator after the root.
std::string joined(const std::string& dir, const std::string& name) {
    return dir.ends_with('/') ? dir + name : dir + '/' + name;
}

void addGameFoldersUnder(const std::string& dir, int levelsLeft, std::size_t place, FolderSearch& search) {
    if (search.done())
        return;
    checkInterrupt(search.interrupts);
    const std::optional<FileIdentity> identity = identityAt(dir, Links::follow);
    if (!identity)
        return;
    if (const auto [walked, first] = search.levelsWalked.try_emplace(*identity, levelsLeft); !first) {
        if (walked->second >= levelsLeft)
            return;
        walked->second = levelsLeft;
    } else if (holdsRoster(dir)) {
        search.finds.found.push_back({.folder = dir, .place = place});
    }
    if (levelsLeft == 0)
        return;
    for (const std::string& name : subfolderNames(dir))
        addGameFoldersUnder(joined(dir, name), levelsLeft - 1, place, search);
}

// The folders the mount lines of the configuration file config mount, each walked as DOSBox's own
// are; a store's file may write its words for Windows.
void addMountedFolders(const std::filesystem::path& config, bool storesFile, FolderSearch& search) {
    const std::optional<std::string> text = smallFileText(config, DOSBOX_CONFIG_BYTES_MOST);
    if (!text)
        return;
    const UserHomeLookup userHome = [&search](const std::string& name) { return search.userHome(name); };
    std::optional<std::size_t> place;
    // A word a file repeats names what it named before: only its first line is looked at.
    std::unordered_set<std::string> wordsSeen;
    for (const std::string& written : mountedFolderWords(*text)) {
        const std::optional<std::string> word = storesFile ? storeMountWord(written) : written;
        if (!word || !wordsSeen.insert(*word).second)
            continue;
        for (const std::filesystem::path& mounted :
             mountedFolderPaths(*word, config.parent_path(), search.player.home, userHome))
            if (fileKindAt(mounted) == FileKind::folder) {
                if (!place)
                    place = search.placeNamed(config.string());
                addGameFoldersUnder(mounted.string(), MOUNT_SEARCH_DEPTH, *place, search);
            }
    }
}

// One install folder of a store: the folders in it that hold a roster, and those its own DOSBox
// configuration files mount.
void addInstallFolder(const std::string& install, std::size_t place, FolderSearch& search) {
    if (search.done() || fileKindAt(install) != FileKind::folder)
        return;
    addGameFoldersUnder(install, INSTALL_SEARCH_DEPTH, place, search);
    const std::optional<FileIdentity> identity = identityAt(install, Links::follow);
    if (!identity || !search.installsRead.insert(*identity).second)
        return;
    for (const std::filesystem::path& config : configFilesIn(install, ""))
        addMountedFolders(config, true, search);
}

// Each folder in root, a store's folder of install folders, as an install folder.
void addInstallFoldersIn(const std::string& root, FolderSearch& search) {
    if (search.done() || fileKindAt(root) != FileKind::folder)
        return;
    const std::size_t place = search.placeNamed(root);
    for (const std::string& name : subfolderNames(root)) {
        checkInterrupt(search.interrupts);
        addInstallFolder(joined(root, name), place, search);
    }
}

// The install folders listed in a store's file, as listOf reads them from its text.
void addListedInstallFolders(const std::filesystem::path& list,
                             const std::function<std::vector<std::string>(std::string_view)>& listOf,
                             const std::function<void(const std::string&, std::size_t)>& addListed,
                             FolderSearch& search) {
    if (search.done())
        return;
    const std::optional<std::string> text = smallFileText(list, STORE_LIST_BYTES_MOST);
    if (!text)
        return;
    std::optional<std::size_t> place;
    for (const std::string& listed : listOf(*text))
        if (std::filesystem::path(listed).is_absolute()) {
            if (!place)
                place = search.placeNamed(list.string());
            addListed(listed, *place);
        }
}

void addDosboxMounts(FolderSearch& search) {
    for (const std::filesystem::path& config : dosboxConfigFiles(search.player))
        addMountedFolders(config, false, search);
}

// Heroic's lists of the GOG games it installed (the Flatpak's too), then its default install
// folder.
void addHeroicInstalls(FolderSearch& search) {
    const Environment& player = search.player;
    std::vector<std::filesystem::path> configs;
    if (!player.configHome.empty())
        configs.emplace_back(player.configHome);
    else if (!player.home.empty())
        configs.push_back(std::filesystem::path(player.home) / ".config");
    if (!player.home.empty())
        configs.push_back(std::filesystem::path(player.home) / ".var/app/com.heroicgameslauncher.hgl/config");
    for (const std::filesystem::path& config : configs)
        addListedInstallFolders(
            config / "heroic/gog_store/installed.json", heroicInstallPaths,
            [&search](const std::string& install, std::size_t place) { addInstallFolder(install, place, search); },
            search);
    if (!player.home.empty())
        addInstallFoldersIn(player.home + "/Games/Heroic", search);
}

// Each Steam root's libraries, as its libraryfolders.vdf lists them, then the root's own.
void addSteamInstalls(FolderSearch& search) {
    const std::string& home = search.player.home;
    for (const char* root :
         {"/.local/share/Steam", "/.steam/steam", "/.var/app/com.valvesoftware.Steam/.local/share/Steam"}) {
        const std::string steam = home + root;
        addListedInstallFolders(
            steam + "/steamapps/libraryfolders.vdf", steamLibraryPaths,
            [&search](const std::string& library, std::size_t place) {
                const std::string common = joined(library, "steamapps/common");
                if (search.done() || fileKindAt(common) != FileKind::folder)
                    return;
                for (const std::string& name : subfolderNames(common)) {
                    checkInterrupt(search.interrupts);
                    addInstallFolder(joined(common, name), place, search);
                }
            },
            search);
        addInstallFoldersIn(steam + "/steamapps/common", search);
    }
}

}  // namespace

std::string homeShown(const std::string& path, const std::string& home) {
    if (home.empty() || home == "/" || !path.starts_with(home))
        return path;
    const std::string_view rest = std::string_view(path).substr(home.size());
    if (rest.empty())
        return "~";
    std::string shown = home.ends_with('/') ? "~/" : "~";
    if (!home.ends_with('/') && !rest.starts_with('/'))
        return path;
    return shown.append(rest);
}

FoundGameFolders playerGameFolders(const Environment& player, InterruptSource& interrupts, std::size_t enough) {
    FolderSearch search{.interrupts = {interrupts}, .player = player, .enough = enough};
    addDosboxMounts(search);
    if (!player.home.empty()) {
        addInstallFoldersIn(player.home + "/GOG Games", search);
        addHeroicInstalls(search);
        addInstallFoldersIn(player.home + "/Games", search);
        addSteamInstalls(search);
    }
    return std::move(search.finds);
}

FoundGameFolders gameFoldersBelow(const std::string& dir, const Environment& player, InterruptSource& interrupts,
                                  std::size_t enough) {
    FolderSearch search{.interrupts = {interrupts}, .player = player, .enough = enough};
    const std::size_t place = search.placeNamed(dir);
    search.finds.places[place] = "below " + search.finds.places[place];
    addGameFoldersUnder(dir, MOUNT_SEARCH_DEPTH, place, search);
    return std::move(search.finds);
}

}  // namespace varnok
