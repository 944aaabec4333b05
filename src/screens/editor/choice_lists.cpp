#include "screens/editor/choice_lists.h"

#include <array>

#include "tui/answers.h"

namespace varnok {

namespace {

constexpr std::array<std::string_view, 2> STATUS_LINES = {
    "1 Active        2 Retired",
    "3 MIA           4 KIA",
};

constexpr std::array<std::string_view, 9> INSIGNIA_LINES = {
    " 1 1st air cavalry                2 Indian head",
    " 3 Falcon in circle               4 Vertical sword",
    " 5 Cobra with wings               6 Chop and drop",
    " 7 Skull and wings                8 Falcon in triangle",
    " 9 Two crossed swords            10 Hornet",
    "11 Lightning bolt and wings      12 Cougar",
    "13 101st air assault division    14 82nd airborne",
    "15 Scorpion                      16 Ace of spades",
    "17 Sword and helmet              18 Star and five stripes",
};

constexpr std::array<std::string_view, 3> FLIGHT_CONFIG_LINES = {
    "1 Training      2 Single",
    "3 Simulated     4 Flight ",
    "5 Campaign",
};

constexpr std::array<std::string_view, 2> AREA_LINES = {
    "1 Central Europe        2 Middle East",
    "3 Antarctica            4 Phillipines",
};

void drawChoiceList(Screen& screen, const ChoiceList& list, const std::string& field) {
    startScreen(screen);
    writeLine(screen, list.heading);
    if (list.blankAfterHeading)
        writeLineEnd(screen);
    for (std::string_view line : list.choiceLines) {
        writeLine(screen, line);
    }
    writeLineEnd(screen);
    writeText(screen, list.oldValueText);
    writeLine(screen, field);
    writeText(screen, list.prompt);
}

// Both wrong-answer rows are written over, so the screen never scrolls however often it is asked.
NumberAnswer askChoiceAgain(Console& console, const ChoiceList& list) {
    Screen& screen = console.screen;
    moveCursor(screen, 1, list.messageRow);
    setColour(screen, LABEL_COLOUR);
    writeLine(screen, rangeMessage(1, list.choiceCount));
    writeText(screen, list.rePrompt);
    moveCursor(screen, static_cast<int>(list.prompt.size()) + 1, list.messageRow + 1);
    setColour(screen, VALUE_COLOUR);
    return readNumberAnswer(console);
}

// A choice-list editor of a pilot attribute: its list and the field it changes.
struct PilotChoiceEditor {
    ChoiceList list;
    std::string PilotRecord::*field;
};

constexpr PilotChoiceEditor STATUS_EDITOR{
    .list = {.heading = "Valid status choices:",
             .blankAfterHeading = true,
             .choiceLines = STATUS_LINES,
             .oldValueText = "Old status: ",
             .prompt = "New status: ",
             .labels = STATUS_TABLE,
             .firstCode = 1,
             .choiceCount = choicesFrom(STATUS_TABLE, 1),
             .messageRow = 7,
             .rePrompt = "New Status:       "},
    .field = &PilotRecord::status};
constexpr PilotChoiceEditor INSIGNIA_EDITOR{
    .list = {.heading = "Valid squadron insignias:",
             .blankAfterHeading = true,
             .choiceLines = INSIGNIA_LINES,
             .oldValueText = "Old squadron insignia: ",
             .prompt = "New squadron insignia: ",
             .labels = INSIGNIA_TABLE,
             .firstCode = 0,
             .choiceCount = choicesFrom(INSIGNIA_TABLE, 0),
             .messageRow = 14,
             .rePrompt = "New Squadron insignia:       "},
    .field = &PilotRecord::insignia};
// The rank list is one line shorter: its message stands over the old rank.
constexpr PilotChoiceEditor RANK_EDITOR{.list = RANK_LIST, .field = &PilotRecord::rank};
constexpr PilotChoiceEditor FLIGHT_CONFIG_EDITOR{
    .list = {.heading = "Valid flight configuration choices:",
             .blankAfterHeading = true,
             .choiceLines = FLIGHT_CONFIG_LINES,
             .oldValueText = "Old flight configuration: ",
             .prompt = "New flight configuration: ",
             .labels = FLIGHT_CONFIG_TABLE,
             .firstCode = 0,
             .choiceCount = choicesFrom(FLIGHT_CONFIG_TABLE, 0),
             .messageRow = 8,
             .rePrompt = "New flight configuration:       "},
    .field = &PilotRecord::flightConfig};
constexpr PilotChoiceEditor AREA_EDITOR{
    .list = {.heading = "Valid area of operation choices:",
             .blankAfterHeading = true,
             .choiceLines = AREA_LINES,
             .oldValueText = "Old area of operation: ",
             .prompt = "New area of operation: ",
             .labels = AREA_TABLE,
             .firstCode = 0,
             .choiceCount = choicesFrom(AREA_TABLE, 0),
             .messageRow = 7,
             .rePrompt = "New area of operation:       "},
    .field = &PilotRecord::area};

void editPilotChoice(Console& console, const PilotChoiceEditor& editor, PilotRecord& pilot) {
    chooseLabel(console, editor.list, pilot.*editor.field);
}

} // namespace

std::string rangeMessage(int low, int high) {
    return "Please type in a number between " + std::to_string(low) + " and " + std::to_string(high);
}

void chooseLabel(Console& console, const ChoiceList& list, std::string& field) {
    drawChoiceList(console.screen, list, field);
    setColour(console.screen, VALUE_COLOUR);
    NumberAnswer choice = readNumberAnswer(console);
    // A line that holds no number is as wrong as a number out of range.
    while (!inRange(choice, 1, list.choiceCount))
        choice = askChoiceAgain(console, list);
    field = std::string(list.labels[static_cast<std::size_t>(*choice - 1 + list.firstCode)]);
}


void editStatus(Console& console, PilotRecord& pilot) { editPilotChoice(console, STATUS_EDITOR, pilot); }
void editInsignia(Console& console, PilotRecord& pilot) { editPilotChoice(console, INSIGNIA_EDITOR, pilot); }
void editRank(Console& console, PilotRecord& pilot) { editPilotChoice(console, RANK_EDITOR, pilot); }
void editFlightConfig(Console& console, PilotRecord& pilot) { editPilotChoice(console, FLIGHT_CONFIG_EDITOR, pilot); }
void editArea(Console& console, PilotRecord& pilot) { editPilotChoice(console, AREA_EDITOR, pilot); }

} // namespace varnok
