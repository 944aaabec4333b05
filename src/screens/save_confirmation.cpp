#include "screens/save_confirmation.h"

#include "roster/roster_file.h"
#include "tui/answers.h"

namespace varnok {
namespace {

constexpr FixedRowReprompt CONFIRMATION_REPROMPT{.column = 5,
                                                 .messageRow = 16,
                                                 .message = "Please type in a 'Y' or 'N'.",
                                                 .paddedArrow = "-->     ",
                                                 .answerColumn = 10,
                                                 .messageColour = LABEL_COLOUR};

bool askToConfirmSave(Console& console) {
    Screen& screen = console.screen;
    startScreen(screen);
    writeAt(screen, 5, 15, "Are you sure you want to change this pilot record?");
    writeAt(screen, 5, 16, "--> ");
    setColour(screen, VALUE_COLOUR);
    char answer = askAgainOnFixedRows(console, readLetterAnswer(console), "YN", CONFIRMATION_REPROMPT);
    setColour(screen, LABEL_COLOUR);
    return upperCase(answer) == 'Y';
}

} // namespace

bool savePilot(Console& console, const GameFolder& folder, const PilotRecord& pilot, const WingmanTable& wingmen,
               int slot) {
    if (!askToConfirmSave(console))
        return false;
    writePilot(folder, slot, pilot, wingmen);
    return true;
}

} // namespace varnok
