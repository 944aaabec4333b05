#pragma once
// Games installed for a player by each way there is: DOSBox's own configuration, GOG's installers,
// Heroic, Lutris and Steam, in a home made by a test; each holds a game folder the search finds.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "roster/game_folder_search.h"
#include "support/dosbox_home.h"
#include "support/scripted_session.h"

// One way a game comes to be installed, and the place the search says it found the game through.
struct StoreInstall {
    std::string name;
    // Installs a game for the player whose home is home, the store's libraries in elsewhere;
    // returns the game folder, which holds a roster.
    std::function<std::filesystem::path(const std::filesystem::path& home, const std::filesystem::path& elsewhere)>
        make;
    // The place as the player is told it, "~" standing for home.
    std::string place;
};

// Every way, in the order the search takes them.
inline std::vector<StoreInstall> storeInstalls() {
    namespace fs = std::filesystem;
    const auto heroicList = [](const fs::path& list, const fs::path& install) {
        fs::create_directories(list.parent_path());
        writeFileBytes(list, R"({"installed": [{"platform": "windows", "appName": "1207658924", "install_path": ")" +
                                 install.string() + R"(", "is_dlc": false, "language": "en"}]})");
    };
    return {
        {"DOSBox",
         [](const fs::path& home, const fs::path&) {
             writeDosboxConfig(home / ".dosbox/dosbox-0.74-3.conf", {"mount c ~/dos"});
             makeGameFolder(home / "dos/VARNOK");
             return home / "dos/VARNOK";
         },
         "~/.dosbox/dosbox-0.74-3.conf"},
        {"GOG",
         [](const fs::path& home, const fs::path&) {
             makeGameFolder(home / "GOG Games/VARNOK/data/VARNOK", "ROSTER.DAT");
             return home / "GOG Games/VARNOK/data/VARNOK";
         },
         "~/GOG Games"},
        {"GOG, its DOSBox configuration",
         [](const fs::path& home, const fs::path&) {
             // Four levels below the install folder, found only through the mount line.
             writeDosboxConfig(home / "GOG Games/VARNOK Gold/dosbox_varnok.conf",
                               {"mount C \"data\\cloud\\saves\\game\"", "mount D \"C:\\VARNOK\"", "c:"});
             makeGameFolder(home / "GOG Games/VARNOK Gold/data/cloud/saves/game");
             return home / "GOG Games/VARNOK Gold/data/cloud/saves/game";
         },
         "~/GOG Games/VARNOK Gold/dosbox_varnok.conf"},
        {"Heroic",
         [heroicList](const fs::path& home, const fs::path& elsewhere) {
             heroicList(home / ".config/heroic/gog_store/installed.json", elsewhere / "Heroic VARNOK");
             makeGameFolder(elsewhere / "Heroic VARNOK/DOS/VARNOK");
             return elsewhere / "Heroic VARNOK/DOS/VARNOK";
         },
         "~/.config/heroic/gog_store/installed.json"},
        {"Heroic's Flatpak",
         [heroicList](const fs::path& home, const fs::path& elsewhere) {
             heroicList(home / ".var/app/com.heroicgameslauncher.hgl/config/heroic/gog_store/installed.json",
                        elsewhere / "Flatpak VARNOK");
             makeGameFolder(elsewhere / "Flatpak VARNOK");
             return elsewhere / "Flatpak VARNOK";
         },
         "~/.var/app/com.heroicgameslauncher.hgl/config/heroic/gog_store/installed.json"},
        {"Heroic's own folder",
         [](const fs::path& home, const fs::path&) {
             makeGameFolder(home / "Games/Heroic/VARNOK/VARNOK");
             return home / "Games/Heroic/VARNOK/VARNOK";
         },
         "~/Games/Heroic"},
        {"Lutris",
         [](const fs::path& home, const fs::path&) {
             makeGameFolder(home / "Games/varnok/drive_c/VARNOK");
             return home / "Games/varnok/drive_c/VARNOK";
         },
         "~/Games"},
        {"Steam",
         [](const fs::path& home, const fs::path& elsewhere) {
             fs::create_directories(home / ".local/share/Steam/steamapps");
             writeFileBytes(home / ".local/share/Steam/steamapps/libraryfolders.vdf",
                            "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" +
                                (home / ".local/share/Steam").string() +
                                "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"1\"\n\t\t}\n\t}\n\t\"1\"\n\t{\n\t\t"
                                "\"path\"\t\t\"" +
                                (elsewhere / "SteamLibrary").string() + "\"\n\t\t\"label\"\t\t\"\"\n\t}\n}\n");
             makeGameFolder(elsewhere / "SteamLibrary/steamapps/common/VARNOK/VARNOK");
             return elsewhere / "SteamLibrary/steamapps/common/VARNOK/VARNOK";
         },
         "~/.local/share/Steam/steamapps/libraryfolders.vdf"},
        {"Steam, the older list",
         [](const fs::path& home, const fs::path& elsewhere) {
             fs::create_directories(home / ".steam/steam/steamapps");
             writeFileBytes(home / ".steam/steam/steamapps/libraryfolders.vdf",
                            "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1700000000\"\n\t\"1\"\t\t\"" +
                                (elsewhere / "OldLibrary").string() + "\"\n}\n");
             makeGameFolder(elsewhere / "OldLibrary/steamapps/common/VARNOK");
             return elsewhere / "OldLibrary/steamapps/common/VARNOK";
         },
         "~/.steam/steam/steamapps/libraryfolders.vdf"},
        {"Steam's Flatpak, its own library",
         [](const fs::path& home, const fs::path&) {
             const fs::path common = home / ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common";
             makeGameFolder(common / "VARNOK");
             return common / "VARNOK";
         },
         "~/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common"},
    };
}

// The folders a search found, without the places that led to them.
inline std::vector<std::string> foldersOf(const varnok::FoundGameFolders& finds) {
    std::vector<std::string> folders;
    for (const varnok::FoundGameFolders::Found& found : finds.found)
        folders.push_back(found.folder);
    return folders;
}
