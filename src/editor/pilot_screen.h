#pragma once
// The pilot screen: every attribute of the pilot being edited, with its hotkey.
#include <string_view>

#include "console/screen.h"
#include "roster/game_folder.h"
#include "roster/records.h"

// The simulation file must be larger than this for the phoenix count to be shown.
constexpr long PHOENIX_PROBE_SIZE = 422837;

// Writes before, then the hotkey letter in the value colour, then after; leaves the label colour.
void writeHotkeyLabel(Screen& screen, std::string_view before, char hotkey, std::string_view after);
// The same at column, row.
void writeHotkeyLabelAt(Screen& screen, int column, int row, std::string_view before, char hotkey,
                        std::string_view after);
// Row 1 of the pilot and wingman screens: the hotkeys, the rank, two blanks and the name.
void writeNameAndRank(Screen& screen, std::string_view rank, std::string_view name);

// Whether "varnok.dat" is large enough for the phoenix line; a file that cannot be opened is not.
bool phoenixLineShown(const GameFolder& folder);
// Clears the screen and draws the pilot's attributes; returns with the label colour current.
void drawPilotScreen(Screen& screen, const GameFolder& folder, const PilotRecord& pilot);
