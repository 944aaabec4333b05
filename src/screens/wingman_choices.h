#pragma once
// The menus that pick one of a pilot's four wingmen by its letter, each letter followed by its name.
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "roster/records.h"
#include "tui/menu.h"

namespace varnok {

// Which wingman (0 to 3) a letter picks; the letter that leaves picks none.
using WingmanChoice = MenuEntry<std::optional<int>>;

// The four wingmen's letters A to D, one a row from firstRow down, and under them the letter that
// leaves with its text.
constexpr std::array<WingmanChoice, WINGMAN_COUNT + 1> wingmanChoices(int firstRow, std::string_view help,
                                                                      char leaveLetter, std::string_view leaveText,
                                                                      std::string_view leaveHelp) {
    return {{
        {'A', HotkeyPlace{1, firstRow, "A. "}, help, 0},
        {'B', HotkeyPlace{1, firstRow + 1, "B. "}, help, 1},
        {'C', HotkeyPlace{1, firstRow + 2, "C. "}, help, 2},
        {'D', HotkeyPlace{1, firstRow + 3, "D. "}, help, 3},
        {leaveLetter, HotkeyPlace{1, firstRow + 4, leaveText}, leaveHelp, std::nullopt},
    }};
}

// Writes the menu's hotkey texts, each wingman's followed by its name.
void writeWingmanChoices(Screen& screen, const WingmanTable& wingmen, std::span<const WingmanChoice> choices);

}  // namespace varnok
