#include "screens/main_menu.h"

#include <array>

#include "exchange/exchange_file.h"
#include "screens/editor/editing_loop.h"
#include "screens/report_menu.h"
#include "screens/wingman_exchange.h"
#include "tui/answers.h"
#include "tui/menu.h"

namespace varnok {
namespace {

// The message keeps the colour of the echo before it: red.
constexpr FixedRowReprompt MAIN_MENU_REPROMPT{.column = 1,
                                              .messageRow = 11,
                                              .message = "Please type in a valid entry.",
                                              .paddedArrow = "-->                 ",
                                              .answerColumn = 5,
                                              .messageColour = VALUE_COLOUR};

// What a main-menu letter runs; Q leaves the menu and with it the editor.
using MainAction = MenuNext (*)(Session&);

constexpr std::array<MenuEntry<MainAction>, 4> MAIN_MENU = {{
    {'A', HotkeyPlace{1, 7, "A. Edit pilots in the roster."}, "Choose a pilot and edit it.", askAgainAfter<editPilots>},
    {'B', HotkeyPlace{1, 8, "B. Import/Export wingmen to or from the roster file."},
     "Choose a pilot and copy one of its wingmen to or from vnokwing.dat.", askAgainAfter<runWingmanExchange>},
    {'C', HotkeyPlace{1, 9, "C. Print out your pilot's record to disk or printer."},
     "Choose a pilot and write its record to a file or print it.", askAgainAfter<printPilotReport>},
    {'Q', HotkeyPlace{1, 10, "Q. quit."}, "Leave the editor.", leaveMenu},
}};
static_assert(isSoundMenu(MAIN_MENU));

// Every showing, the first included, finds the game files for the pass it starts, and makes sure
// of the exchange file first.
void drawMainMenu(Session& session) {
    findGameFiles(session.folder);
    ensureExchangeFile(session.folder);
    Screen& screen = session.console.screen;
    startScreen(screen, 3);
    writeLine(screen, "Welcome to the VARNOK Roster Editor(v2).  Please select a choice");
    writeLine(screen, "from the menu below to start editing.");
    writeMenuPlaces(screen, MAIN_MENU);
}

const MenuEntry<MainAction>& askMainMenu(Session& session) {
    return askMenuOnFixedRows(session.console, MAIN_MENU, 11, "--> ", MAIN_MENU_REPROMPT,
                              {.title = "the main menu", .goBack = "Q leaves the editor."});
}

}  // namespace

void runMainMenu(Session& session) { runMenu(session, drawMainMenu, askMainMenu); }

void showFarewell(Screen& screen) {
    clearScreen(screen);
    moveCursor(screen, 5, 15);
    setColour(screen, FAREWELL_COLOUR);
    writeLine(screen, "Now exiting the VARNOK Roster Editor...");
    writeLineEnd(screen);
}

}  // namespace varnok
