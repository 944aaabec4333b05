/*
 * Lets a pilot be picked, then alternates between drawing that pilot and running the action of the
 * letter typed. The actions share one PilotEditing, whose outcome starts as discarded and changes
 * only when savePilot returns true; runEditingLoop hands it back once an action answers
 * MenuNext::leave.
 */
#include "screens/editor/editing_loop.h"

#include "screens/editor/edit_menu.h"
#include "screens/editor/pilot_screen.h"
#include "screens/editor/wingmen_editor.h"
#include "screens/pilot_list.h"
#include "screens/save_confirmation.h"
#include "tui/answers.h"
#include "tui/menu.h"

namespace varnok {

namespace {

// Row 20 is also the row of the question, so the message is written over it. The arrow "---> "
// fills columns 1 to 5, which puts the answer at column 6.
constexpr FixedRowReprompt EDIT_MENU_REPROMPT{.column = 1,
                                              .messageRow = 20,
                                              .message = INVALID_SELECTION,
                                              .paddedArrow = PADDED_LONG_ARROW,
                                              .answerColumn = 6,
                                              .messageColour = LABEL_COLOUR};

void drawEditedPilot(PilotEditing& editing) {
    drawPilotScreen(editing.session.console.screen, editing.loaded.showsPhoenixes, editing.loaded.pilot);
}

// The letter comes back as typed, so 'n' must become 'N' to match its entry. The result can be
// dereferenced because readEditChoice returns only letters of this same menu.
const MenuEntry<EditAction>& askEditMenu(PilotEditing& editing) {
    return *findMenuEntry(EDIT_MENU, asciiUpper(readEditChoice(editing.session.console)));
}

}  // namespace

MenuNext editPilotWingmen(PilotEditing& editing) {
    editWingmen(editing.session.console, editing.loaded.wingmen);
    return MenuNext::askAgain;
}

MenuNext saveAndStop(PilotEditing& editing) {
    if (!savePilot(editing.session, editing.loaded))
        return MenuNext::askAgain;
    editing.outcome = PilotOutcome::saved;
    return MenuNext::leave;
}

MenuNext drawAgain(PilotEditing&) { return MenuNext::askAgain; }

char readEditChoice(Console& console) {
    writeAt(console.screen, 1, 20, "What information do you wish to change?");
    return askMenuLetterOnFixedRows(
        console, EDIT_MENU, 21, "---> ", EDIT_MENU_REPROMPT,
        {.title = "the pilot screen", .goBack = "Q goes back to the main menu without saving; E saves first."});
}

PilotOutcome runEditingLoop(Session& session, LoadedPilot& loaded) {
    PilotEditing editing{.session = session, .loaded = loaded};
    runMenu(editing, drawEditedPilot, askEditMenu);
    return editing.outcome;
}

void editPilots(Session& session) {
    if (std::optional<LoadedPilot> loaded = choosePilot(session))
        workOnPilot(session, *loaded, [&] { runEditingLoop(session, *loaded); });
}

}  // namespace varnok
