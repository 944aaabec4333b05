#pragma once
// Menus as tables: each row a letter, where its hotkey stands, a line of help and what it does, so
// that a menu's hotkeys, the letters it accepts and what they do cannot disagree.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "tui/answers.h"
#include "tui/screen.h"
#include "tui/terminal.h"

namespace varnok {

// Where a hotkey stands: the text that holds it, written at column, row, and the hotkey's place in
// that text (the pilot screen's hotkeys stand mid-word, shown in the text's own case).
struct HotkeyPlace {
    int column;
    int row;
    std::string_view text;
    std::size_t hotkeyAt = 0;
};

// One entry of a menu. A letter with no text of its own on the screen has no place.
template <typename Action>
struct MenuEntry {
    char letter;  // upper case: an answer picks the entry when its first character, upper-cased, is this
    std::optional<HotkeyPlace> place;
    std::string_view help;
    Action action;
};

// Writes the place's text at its column and row, its hotkey in the value colour; leaves the label
// colour current and the cursor after the text.
void writeHotkeyPlace(Screen& screen, const HotkeyPlace& place);

// The hotkey texts of a menu, in the order of its rows.
template <typename Menu>
void writeMenuPlaces(Screen& screen, const Menu& menu) {
    for (const auto& entry : menu)
        if (entry.place)
            writeHotkeyPlace(screen, *entry.place);
}

// The most characters of an entry's help: it is shown on one row beside its letter.
constexpr std::size_t MENU_HELP_MAX = SCREEN_COLUMNS - 4;

// Whether every place's hotkey is its entry's letter, in either case, no letter stands twice, and
// every entry has one row of help: each menu table asserts it as it is compiled.
template <typename Menu>
constexpr bool isSoundMenu(const Menu& menu) {
    for (auto entry = menu.begin(); entry != menu.end(); ++entry) {
        if (entry->help.empty() || entry->help.size() > MENU_HELP_MAX)
            return false;
        if (entry->place) {
            const HotkeyPlace& place = *entry->place;
            if (place.hotkeyAt >= place.text.size())
                return false;
            const char shown = place.text[place.hotkeyAt];
            if (shown != entry->letter && shown != entry->letter - 'A' + 'a')
                return false;
        }
        for (auto later = entry + 1; later != menu.end(); ++later)
            if (later->letter == entry->letter)
                return false;
    }
    return true;
}

// The place of a letter's hotkey, looked up as the program is compiled: a letter without one does
// not compile.
template <typename Menu>
consteval HotkeyPlace placeOf(const Menu& menu, char letter) {
    for (const auto& entry : menu)
        if (entry.letter == letter && entry.place)
            return *entry.place;
    throw "the menu shows no hotkey for this letter";
}

// The entry an accepted answer picks, or nothing when the menu has no entry for it.
template <typename Menu>
auto findMenuEntry(const Menu& menu, char letter) -> decltype(&*menu.begin()) {
    for (const auto& entry : menu)
        if (entry.letter == letter)
            return &entry;
    return nullptr;
}

// The letters a menu accepts, in the order of its rows.
template <typename Menu>
std::string menuLetters(const Menu& menu) {
    std::string letters;
    for (const auto& entry : menu)
        letters += entry.letter;
    return letters;
}

// What a menu's help says besides its rows: the screen it stands on and how it is left.
struct MenuHelp {
    std::string_view title;
    std::string_view goBack;
};

// The title of the help of a question answered by a letter. A letter, like every answer, is only
// taken with Enter: the title says so, where it takes no row from the longest page.
inline std::string letterHelpTitle(std::string_view title) {
    return std::string(title) + ". Type a letter, then press Enter.";
}

// A menu's help: each row's letter and help text, in the order of the rows. Letters in a row of
// the alphabet with the same help share a line ("A-D").
template <typename Menu>
HelpPage menuHelpPage(const Menu& menu, const MenuHelp& help) {
    HelpPage page{.title = letterHelpTitle(help.title), .keys = {}, .answer = {}, .goBack = std::string(help.goBack)};
    char last = 0;
    for (const auto& entry : menu) {
        if (!page.keys.empty() && page.keys.back().does == entry.help && entry.letter == last + 1) {
            page.keys.back().keys = std::string{page.keys.back().keys.front(), '-', entry.letter};
        } else {
            page.keys.push_back({std::string(1, entry.letter), std::string(entry.help)});
        }
        last = entry.letter;
    }
    return page;
}

// Writes arrow at column 1 of arrowRow, then reads letter answers in the value colour, asked again
// on the reprompt's two rows until the menu has the letter; returns it as typed. F1 shows the
// menu's help.
template <typename Menu>
char askMenuLetterOnFixedRows(Console& console, const Menu& menu, int arrowRow, std::string_view arrow,
                              const FixedRowReprompt& reprompt, const MenuHelp& help) {
    const HelpWhileAsking shown(console, menuHelpPage(menu, help));
    writeAt(console.screen, 1, arrowRow, arrow);
    setColour(console.screen, VALUE_COLOUR);
    return askAgainOnFixedRows(console, readLetterAnswer(console), menuLetters(menu), reprompt);
}

// askMenuLetterOnFixedRows, returning the letter's entry.
template <typename Menu>
const auto& askMenuOnFixedRows(Console& console, const Menu& menu, int arrowRow, std::string_view arrow,
                               const FixedRowReprompt& reprompt, const MenuHelp& help) {
    return *findMenuEntry(menu, asciiUpper(askMenuLetterOnFixedRows(console, menu, arrowRow, arrow, reprompt, help)));
}

// Writes arrow at the cursor, then reads letter answers in the value colour until the menu has the
// letter, each wrong one answered under it; returns its entry. F1 shows the menu's help.
template <typename Menu>
const auto& askMenuBelow(Console& console, const Menu& menu, std::string_view arrow, const MenuHelp& help) {
    const HelpWhileAsking shown(console, menuHelpPage(menu, help));
    writeText(console.screen, arrow);
    setColour(console.screen, VALUE_COLOUR);
    const char letter =
        askAgainBelow(console, readLetterAnswer(console), menuLetters(menu), INVALID_SELECTION, PADDED_LONG_ARROW);
    return *findMenuEntry(menu, letter);
}

// What a menu does once a row's action is done: asks again, or is left.
enum class MenuNext { askAgain, leave };

// The action of a row that leaves the menu and does nothing else.
template <typename Context>
MenuNext leaveMenu(Context&) {
    return MenuNext::leave;
}

// The action of a row that runs `run` on the context and asks again.
template <auto run, typename Context>
MenuNext askAgainAfter(Context& context) {
    run(context);
    return MenuNext::askAgain;
}

// Runs a menu screen until a row's action leaves it. Each time round, draw(context) shows the
// screen, ask(context) reads answers until the menu has one and returns its row, and the row's
// action runs on the context.
template <typename Context, typename Draw, typename Ask>
void runMenu(Context& context, Draw&& draw, Ask&& ask) {
    do
        draw(context);
    while (ask(context).action(context) == MenuNext::askAgain);
}

}  // namespace varnok
