#include "screens/editor/wingmen_editor.h"

#include <array>

#include "roster/pilot_fields.h"
#include "tui/answers.h"
#include "screens/editor/number_editors.h"
#include "screens/editor/pilot_screen.h"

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

void drawWingmenList(Screen& screen, const WingmanTable& table) {
    startScreen(screen);
    writeLine(screen, "Wingmen names:");
    for (std::size_t w = 0; w < WINGMAN_COUNT; ++w) {
        writeHotkeyLabel(screen, "", static_cast<char>('A' + w), ". ");
        writeLine(screen, nameText(table[w].name));
    }
    writeHotkeyLabel(screen, "", 'E', "xit Wingmen editing.");
    writeLineEnd(screen);
    writeLineEnd(screen);
    writeLine(screen, "Which wingman do you want to change?");
    writeText(screen, "---> ");
}

// Returns the upper-cased letter of a wingman or E; wrong answers add two rows each under the last.
char readWingmenListChoice(Console& console) {
    Screen& screen = console.screen;
    setColour(screen, VALUE_COLOUR);
    return askAgainBelow(console, readLetterAnswer(console), "ABCDE", INVALID_SELECTION, PADDED_LONG_ARROW);
}

void editWingman(Console& console, WingmanTable& table, int w) {
    bool wingmanDone = false;
    while (!wingmanDone) {
        drawWingmanScreen(console.screen, table, w);
        switch (upperCase(readWingmanMenuChoice(console))) {
        case 'N': editWingmanName(console, table, w); break;
        case 'R': editWingmanRank(console, table, w); break;
        case 'F': editWingmanFace(console, table, w); break;
        case 'M': editWingmanMedals(console, table, w); break;
        default: wingmanDone = true; break;
        }
    }
}

WingmanRecord& wingmanAt(WingmanTable& table, int w) { return table.at(static_cast<std::size_t>(w)); }

} // namespace

// The wingman's rank list is the pilot's, but its message stands on the prompt's row.
constexpr ChoiceList WINGMAN_RANK_LIST = [] {
    ChoiceList list = RANK_LIST;
    list.messageRow = 6;
    return list;
}();
constexpr ChoiceList WINGMAN_FACE_LIST{.heading = "Valid wingmen faces: ",
                                       .blankAfterHeading = false,
                                       .columns = {},
                                       .writtenLines = FACE_LINES,
                                       .oldValueText = "Current wingman face: ",
                                       .prompt = "New face: ",
                                       .labels = fieldNamed("wingmen.A.face").labels,
                                       .firstCode = 0,
                                       .choiceCount = choicesFrom(fieldNamed("wingmen.A.face").labels, 0),
                                       .messageRow = 19,
                                       .rePrompt = "New face:       "};

void editWingmen(Console& console, WingmanTable& table) {
    for (;;) {
        drawWingmenList(console.screen, table);
        char letter = readWingmenListChoice(console);
        if (letter == 'E')
            return;
        editWingman(console, table, letter - 'A');
    }
}

void drawWingmanScreen(Screen& screen, const WingmanTable& table, int w) {
    const WingmanRecord& wingman = table.at(static_cast<std::size_t>(w));
    startScreen(screen);
    writeNameAndRank(screen, wingman.rank, nameText(wingman.name));
    writeHotkeyLabelAt(screen, 1, 3, "", 'M', "edals: ");
    writeAt(screen, 1, 4, medalHeader({2, 8, 13, 17, 22, 27, 32, 36}));
    moveCursor(screen, 1, 5);
    for (std::int16_t count : wingman.medals)
        writeNumberWidth(screen, count, 5);
    writeAt(screen, 1, 7, "             Facing    Inside/Outside      Other");
    writeHotkeyLabelAt(screen, 1, 8, "Wingman ", 'F', "ace: ");
    writeText(screen, wingman.face);
    writeHotkeyLabelAt(screen, 1, 10, "", 'E', "nd editing.");
}

char readWingmanMenuChoice(Console& console) {
    Screen& screen = console.screen;
    writeAt(screen, 1, 12, "What information do you wish to change?");
    writeAt(screen, 1, 13, "---> ");
    setColour(screen, VALUE_COLOUR);
    return askAgainOnFixedRows(console, readLetterAnswer(console), "EFMNR", WINGMAN_MENU_REPROMPT);
}

void editWingmanName(Console& console, WingmanTable& table, int w) {
    editNameArray(console, WINGMAN_NAME_EDITOR, wingmanAt(table, w).name);
}

void editWingmanRank(Console& console, WingmanTable& table, int w) {
    chooseLabel(console, WINGMAN_RANK_LIST, wingmanAt(table, w).rank);
}

void editWingmanFace(Console& console, WingmanTable& table, int w) {
    chooseLabel(console, WINGMAN_FACE_LIST, wingmanAt(table, w).face);
}

void editWingmanMedals(Console& console, WingmanTable& table, int w) {
    editMedalCounts(console, wingmanAt(table, w).medals);
}

} // namespace varnok
