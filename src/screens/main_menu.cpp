#include "screens/main_menu.h"

#include <utility>

#include "tui/answers.h"

namespace varnok {
namespace {

// The message keeps the colour of the echo before it: red.
constexpr FixedRowReprompt MAIN_MENU_REPROMPT{.column = 1,
                                              .messageRow = 11,
                                              .message = "Please type in a valid entry.",
                                              .paddedArrow = "-->                 ",
                                              .answerColumn = 5,
                                              .messageColour = VALUE_COLOUR};

constexpr std::pair<char, const char*> MAIN_MENU_ENTRIES[] = {
    {'A', ". Edit pilots in the roster."},
    {'B', ". Import/Export wingmen to or from the roster file."},
    {'C', ". Print out your pilot's record to disk or printer."},
    {'Q', ". quit."},
};

} // namespace

char showMainMenu(Console& console) {
    Screen& screen = console.screen;
    startScreen(screen);
    writeLineEnd(screen);
    writeLineEnd(screen);
    writeLine(screen, "Welcome to the VARNOK Roster Editor(v2).  Please select a choice");
    writeLine(screen, "from the menu below to start editing.");
    writeLineEnd(screen);
    writeLineEnd(screen);
    for (auto [letter, text] : MAIN_MENU_ENTRIES) {
        writeHotkey(screen, letter);
        writeLine(screen, text);
    }
    writeText(screen, "--> ");
    setColour(screen, VALUE_COLOUR);
    return askAgainOnFixedRows(console, readLetterAnswer(console), "ABCQ", MAIN_MENU_REPROMPT);
}

void showFarewell(Screen& screen) {
    clearScreen(screen);
    moveCursor(screen, 5, 15);
    setColour(screen, FAREWELL_COLOUR);
    writeLine(screen, "Now exiting the VARNOK Roster Editor...");
    writeLineEnd(screen);
}

} // namespace varnok
