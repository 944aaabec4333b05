#include "screens/editor/wingmen_editor.h"

#include <array>
#include <optional>

#include "roster/pilot_fields.h"
#include "screens/editor/choice_lists.h"
#include "screens/editor/number_editors.h"
#include "screens/wingman_choices.h"
#include "tui/answers.h"
#include "tui/menu.h"

namespace varnok {

namespace {

// The menu describes the faces in words of its own; the stored labels are the face table's.
constexpr std::array<std::string_view, 15> FACE_LINES = {
    " 1 This is your picture                     2 left, in cockpit, big mouthpiece",
    " 3 left, in cockpit                         4 left, in cockpit",
    " 5 forward, in cockpit                      6 forward, in cockpit, moustache",
    " 7 left, in cockpit, helmet too big         8 forward, in cockpit, black visor",
    " 9 forward, in cockpit                     10 left, out cockpit",
    "11 right, in cockpit, blue visor           12 forward, in cockpit",
    "13 forward, in cockpit, moustache,glasses  14 forward, out cockpit, moustache",
    "15 right, in cockpit, monocle sight        16 right, in cockpit, black visor",
    "17 forward, in cockpit, black visor        18 forward  in cockpit",
    "19 left, in cockpit, almost same as 00     20 forward, in cockpit",
    "21 forward, in cockpit, head's too small   22 forward, in cockpit",
    "23 right, in cockpit, black visor          24 right, in cockpit, monocle sight",
    "25 forward, in cockpit, black visor        26 left, in cockpit, moustache",
    "27 right, in cockpit, monocle, glasses     28 forward, in cockpit",
    "29 forward, in cockpit                     30 right, in cockpit, blue visor",
};

constexpr FixedRowReprompt WINGMAN_MENU_REPROMPT{.column = 1,
                                                 .messageRow = 12,
                                                 .message = INVALID_SELECTION,
                                                 .paddedArrow = PADDED_LONG_ARROW,
                                                 .answerColumn = 6,
                                                 .messageColour = LABEL_COLOUR};

WingmanRecord& wingmanAt(WingmanTable& table, int w) { return table.at(static_cast<std::size_t>(w)); }

// The row of wingman w's field `part` ("name", "rank", "face").
const FieldRow& wingmanField(int w, std::string_view part) { return fieldOf(static_cast<std::size_t>(w), part); }

// The wingman's rank list is the pilot's, but its message stands on the prompt's row.
constexpr ChoiceList WINGMAN_RANK_LIST = [] {
    ChoiceList list = RANK_LIST;
    list.messageRow = 6;
    return list;
}();
constexpr ChoiceList WINGMAN_FACE_LIST{.helpTitle = "the wingman's face",
                                       .heading = "Valid wingmen faces: ",
                                       .blankAfterHeading = false,
                                       .columns = {},
                                       .writtenLines = FACE_LINES,
                                       .oldValueText = "Current wingman face: ",
                                       .prompt = "New face: ",
                                       .firstCode = 0,
                                       .messageRow = 19,
                                       .rePrompt = "New face:       "};

void editWingmanName(Console& console, WingmanTable& table, int w) {
    editNameField(console, WINGMAN_NAME_EDITOR, wingmanField(w, "name"), wingmanAt(table, w));
}

void editWingmanRank(Console& console, WingmanTable& table, int w) {
    chooseFieldLabel(console, WINGMAN_RANK_LIST, wingmanField(w, "rank"), wingmanAt(table, w));
}

void editWingmanFace(Console& console, WingmanTable& table, int w) {
    chooseFieldLabel(console, WINGMAN_FACE_LIST, wingmanField(w, "face"), wingmanAt(table, w));
}

void editWingmanMedals(Console& console, WingmanTable& table, int w) { editMedalCounts(console, table, w); }

// Which wingman a wingmen-list letter opens; E opens none: it goes back to the pilot screen.
constexpr auto WINGMEN_LIST =
    wingmanChoices(2, "Edit the wingman of this letter.", 'E', "Exit Wingmen editing.", "Go back to the pilot screen.");
static_assert(isSoundMenu(WINGMEN_LIST));

// One wingman (0 to 3) of a table, on which the wingman menu's actions run.
struct WingmanEditing {
    Console& console;
    WingmanTable& table;
    int w;
};

// What a wingman-menu letter does; E goes back to the wingmen list.
using WingmanAction = MenuNext (*)(WingmanEditing&);

// Runs the editor of one of the wingman's fields, which Esc leaves with the wingmen as they were;
// the menu goes on.
template <void (*edit)(Console&, WingmanTable&, int)>
MenuNext editWingmanField(WingmanEditing& editing) {
    editLeavably(editing.console, editing.table, "the wingman's screen",
                 [&] { edit(editing.console, editing.table, editing.w); });
    return MenuNext::askAgain;
}

constexpr std::array<MenuEntry<WingmanAction>, 5> WINGMAN_MENU = {{
    {'N', HotkeyPlace{1, 1, "Name/"}, "Change the wingman's name.", editWingmanField<editWingmanName>},
    {'R', HotkeyPlace{6, 1, "Rank : "}, "Choose the wingman's rank from a list.", editWingmanField<editWingmanRank>},
    {'M', HotkeyPlace{1, 3, "Medals: "}, "Type the wingman's eight medal counts.", editWingmanField<editWingmanMedals>},
    {'F', HotkeyPlace{1, 8, "Wingman Face: ", 8}, "Choose the wingman's face from a list.",
     editWingmanField<editWingmanFace>},
    {'E', HotkeyPlace{1, 10, "End editing."}, "Go back to the list of wingmen.", leaveMenu},
}};
static_assert(isSoundMenu(WINGMAN_MENU));

// Clears the screen and draws wingman w (0 to 3).
void drawWingmanScreen(Screen& screen, const WingmanTable& table, int w) {
    const WingmanRecord& wingman = table.at(static_cast<std::size_t>(w));
    startScreen(screen);
    writeHotkeyPlace(screen, placeOf(WINGMAN_MENU, 'N'));
    writeHotkeyPlace(screen, placeOf(WINGMAN_MENU, 'R'));
    writeText(screen, wingman.rank);
    writeText(screen, "  ");
    writeText(screen, nameText(wingman.name));
    writeHotkeyPlace(screen, placeOf(WINGMAN_MENU, 'M'));
    writeAt(screen, 1, 4, medalHeader({2, 8, 13, 17, 22, 27, 32, 36}));
    moveCursor(screen, 1, 5);
    for (std::int16_t count : wingman.medals)
        writeNumberWidth(screen, count, 5);
    writeAt(screen, 1, 7, "             Facing    Inside/Outside      Other");
    writeHotkeyPlace(screen, placeOf(WINGMAN_MENU, 'F'));
    writeText(screen, wingman.face);
    writeHotkeyPlace(screen, placeOf(WINGMAN_MENU, 'E'));
}

// Each wingman's letter is followed by its name.
void drawWingmenList(Screen& screen, const WingmanTable& table) {
    startScreen(screen);
    writeLine(screen, "Wingmen names:");
    writeWingmanChoices(screen, table, WINGMEN_LIST);
    moveCursor(screen, 1, 8);
    writeLine(screen, "Which wingman do you want to change?");
}

// Returns the wingman picked, or nothing for E; wrong answers add two rows each under the last.
std::optional<int> chooseWingmanToEdit(Console& console, const WingmanTable& table) {
    drawWingmenList(console.screen, table);
    return askMenuBelow(console, WINGMEN_LIST, "---> ",
                        {.title = "the wingmen", .goBack = "E goes back to the pilot screen."})
        .action;
}

void drawEditedWingman(WingmanEditing& editing) { drawWingmanScreen(editing.console.screen, editing.table, editing.w); }

// Asks the wingman menu question under the wingman screen; returns the entry of the accepted letter.
const MenuEntry<WingmanAction>& askWingmanMenu(WingmanEditing& editing) {
    writeAt(editing.console.screen, 1, 12, "What information do you wish to change?");
    return askMenuOnFixedRows(editing.console, WINGMAN_MENU, 13, "---> ", WINGMAN_MENU_REPROMPT,
                              {.title = "a wingman", .goBack = "E goes back to the list of wingmen."});
}

void editWingman(Console& console, WingmanTable& table, int w) {
    WingmanEditing editing{.console = console, .table = table, .w = w};
    runMenu(editing, drawEditedWingman, askWingmanMenu);
}

}  // namespace

void editWingmen(Console& console, WingmanTable& table) {
    while (std::optional<int> w = chooseWingmanToEdit(console, table))
        editWingman(console, table, *w);
}

}  // namespace varnok
