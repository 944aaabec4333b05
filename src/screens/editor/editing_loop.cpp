#include "screens/editor/editing_loop.h"

#include <array>
#include <string>

#include "tui/answers.h"
#include "screens/editor/choice_lists.h"
#include "screens/editor/number_editors.h"
#include "screens/editor/pilot_screen.h"
#include "screens/editor/reality_switches.h"
#include "screens/editor/wingmen_editor.h"
#include "screens/save_confirmation.h"

namespace varnok {

namespace {

// An edit-menu letter that opens an editor of the pilot's own attributes.
struct PilotFieldEntry {
    char letter;
    void (*edit)(Console&, PilotRecord&);
};

constexpr std::array<PilotFieldEntry, 15> PILOT_FIELD_ENTRIES = {{
    {'N', editName},
    {'R', editRank},
    {'S', editSquadronName},
    {'G', editInsignia},
    {'M', editMedals},
    {'A', editStatus},
    {'I', editMissions},
    {'C', editCampaigns},
    {'P', editPhoenixes},
    {'L', editLastScore},
    {'B', editBestScore},
    {'T', editTotalScore},
    {'F', editFlightConfig},
    {'O', editArea},
    {'H', editRealitySwitches},
}};

const PilotFieldEntry* pilotFieldEntry(char letter) {
    for (const PilotFieldEntry& entry : PILOT_FIELD_ENTRIES)
        if (entry.letter == letter)
            return &entry;
    return nullptr;
}

// The letters the edit menu accepts: the pilot-field editors' and W, E, Q and D.
std::string editMenuLetters() {
    std::string letters = "WEQD";
    for (const PilotFieldEntry& entry : PILOT_FIELD_ENTRIES)
        letters += entry.letter;
    return letters;
}

constexpr FixedRowReprompt EDIT_MENU_REPROMPT{.column = 1,
                                              .messageRow = 20,
                                              .message = INVALID_SELECTION,
                                              .paddedArrow = PADDED_LONG_ARROW,
                                              .answerColumn = 6,
                                              .messageColour = LABEL_COLOUR};

void actOnEditChoice(Program& program, char letter) {
    if (const PilotFieldEntry* entry = pilotFieldEntry(letter)) {
        entry->edit(program.console, program.pilot);
    } else if (letter == 'W') {
        editWingmen(program.console, program.wingmen);
    } else if (letter == 'E') {
        if (savePilot(program.console, program.folder, program.pilot, program.wingmen, program.pilotIndex,
                      program.saveGuard))
            program.editDone = true;
    }
    // Q has already ended the loop in readEditChoice; D only draws the pilot screen again.
}

} // namespace

char readEditChoice(Console& console, bool& editDone) {
    Screen& screen = console.screen;
    writeAt(screen, 1, 20, "What information do you wish to change?");
    writeAt(screen, 1, 21, "---> ");
    setColour(screen, VALUE_COLOUR);
    char answer = askAgainOnFixedRows(console, readLetterAnswer(console), editMenuLetters(), EDIT_MENU_REPROMPT);
    if (upperCase(answer) == 'Q')
        editDone = true;
    return answer;
}

void runEditingLoop(Program& program) {
    program.editDone = false;
    while (!program.editDone) {
        drawPilotScreen(program.console.screen, program.showsPhoenixes, program.pilot);
        actOnEditChoice(program, upperCase(readEditChoice(program.console, program.editDone)));
    }
}

} // namespace varnok
