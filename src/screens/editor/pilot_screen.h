#pragma once
// The pilot screen: every attribute of the pilot being edited, with its hotkey.
#include <string_view>

#include "tui/screen.h"
#include "roster/records.h"

namespace varnok {

// Writes before, then the hotkey letter in the value colour, then after; leaves the label colour.
void writeHotkeyLabel(Screen& screen, std::string_view before, char hotkey, std::string_view after);
// The same at column, row.
void writeHotkeyLabelAt(Screen& screen, int column, int row, std::string_view before, char hotkey,
                        std::string_view after);
// Row 1 of the pilot and wingman screens: the hotkeys, the rank, two blanks and the name.
void writeNameAndRank(Screen& screen, std::string_view rank, std::string_view name);

// Clears the screen and draws the pilot's attributes, the phoenix count only when showsPhoenixes;
// returns with the label colour current.
void drawPilotScreen(Screen& screen, bool showsPhoenixes, const PilotRecord& pilot);

} // namespace varnok
