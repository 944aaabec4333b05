#pragma once
// The game folder a full-screen start opens when it is started without a roster: the one game
// folder found, when the search leaves no doubt.
#include <filesystem>
#include <optional>
#include <string>

#include "base/charset.h"
#include "base/interruption.h"
#include "roster/dosbox_folders.h"

namespace varnok {

// A game folder chosen for the player, and the file or place that led to it, as shown to them.
struct ChosenGameFolder {
    std::string folder;
    std::string place;
};

// The game folder to open in place of dir when dir holds no roster.dat in any case: with no folder
// given, the one game folder the player's search finds; with dir given, the one game folder down
// to two levels below it. Nothing when dir holds a roster, or when none or several are found.
std::optional<ChosenGameFolder> onlyGameFolder(const std::filesystem::path& dir, bool dirGiven,
                                               const Environment& player, InterruptSource& interrupts);

// The line that tells the shell which folder the editor opened and why, before its screen and after
// its farewell; names from outside shown in charset without their controls.
std::string editingLine(const ChosenGameFolder& chosen, const Charset& charset);

}  // namespace varnok
