#pragma once
// A player's home made by a test: DOSBox configuration files and the game folders they mount.
#include <filesystem>
#include <string>
#include <vector>

#include "support/scripted_session.h"

// Writes a DOSBox configuration file at path, its folders made, whose [autoexec] section holds
// the lines autoexec after a section of settings.
inline void writeDosboxConfig(const std::filesystem::path& path, const std::vector<std::string>& autoexec) {
    std::filesystem::create_directories(path.parent_path());
    std::string text = "[sdl]\nfullscreen=false\n\n[autoexec]\n# Lines in this section will be run at startup.\n";
    for (const std::string& line : autoexec)
        text += line + "\n";
    writeFileBytes(path, text);
}

// Makes dir, its folders with it, a game folder: it holds a roster under rosterName.
inline void makeGameFolder(const std::filesystem::path& dir, const std::string& rosterName = "roster.dat") {
    std::filesystem::create_directories(dir);
    writeFileBytes(dir / rosterName, std::string(6 * 290, '\0'));
}

// Lets every user into dir and read it, as a home folder is for the user tests run the program as.
inline void openToEveryone(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
}
