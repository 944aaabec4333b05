#include "screens/editor/editing_loop.h"

#include <optional>

#include "screens/editor/edit_menu.h"
#include "screens/editor/pilot_screen.h"
#include "screens/editor/wingmen_editor.h"
#include "screens/pilot_list.h"
#include "screens/save_confirmation.h"
#include "tui/answers.h"
#include "tui/menu.h"

namespace varnok {

namespace {

constexpr FixedRowReprompt EDIT_MENU_REPROMPT{.column = 1,
                                              .messageRow = 20,
                                              .message = INVALID_SELECTION,
                                              .paddedArrow = PADDED_LONG_ARROW,
                                              .answerColumn = 6,
                                              .messageColour = LABEL_COLOUR};

} // namespace

std::optional<PilotOutcome> editPilotWingmen(Session& session, LoadedPilot& loaded) {
    editWingmen(session.console, loaded.wingmen);
    return std::nullopt;
}

std::optional<PilotOutcome> saveAndStop(Session& session, LoadedPilot& loaded) {
    if (savePilot(session, loaded))
        return PilotOutcome::saved;
    return std::nullopt;
}

std::optional<PilotOutcome> stopWithoutSaving(Session&, LoadedPilot&) { return PilotOutcome::discarded; }

std::optional<PilotOutcome> drawAgain(Session&, LoadedPilot&) { return std::nullopt; }

char readEditChoice(Console& console) {
    const HelpWhileAsking help(
        console, menuHelpPage(EDIT_MENU, {.title = "the pilot screen",
                                          .goBack = "Q goes back to the main menu without saving; E saves first."}));
    Screen& screen = console.screen;
    writeAt(screen, 1, 20, "What information do you wish to change?");
    writeAt(screen, 1, 21, "---> ");
    setColour(screen, VALUE_COLOUR);
    return askAgainOnFixedRows(console, readLetterAnswer(console), menuLetters(EDIT_MENU), EDIT_MENU_REPROMPT);
}

PilotOutcome runEditingLoop(Session& session, LoadedPilot& loaded) {
    for (;;) {
        drawPilotScreen(session.console.screen, loaded.showsPhoenixes, loaded.pilot);
        const char letter = upperCase(readEditChoice(session.console));
        if (std::optional<PilotOutcome> outcome = findMenuEntry(EDIT_MENU, letter)->action(session, loaded))
            return *outcome;
    }
}

void editPilots(Session& session) {
    LoadedPilot loaded = choosePilot(session);
    runEditingLoop(session, loaded);
}

} // namespace varnok
