/*
 * Runs the edit menu for the pilot held in Program. Each round draws the pilot screen, reads a
 * valid letter and acts on it: a table maps most letters to an editor of the pilot record, while
 * wingmen, saving, quitting and redrawing are handled apart. The editors change the records in
 * memory, and editDone ends the loop.
 */
#include "editor/editing_loop.h"

#include <array>

#include "console/answers.h"
#include "editor/choice_lists.h"
#include "editor/number_editors.h"
#include "editor/pilot_screen.h"
#include "editor/reality_switches.h"
#include "editor/wingmen_editor.h"
#include "roster/pilot_storage.h"

namespace {

// An edit-menu letter that opens an editor of the pilot's own attributes.
struct PilotFieldEntry {
    char letter;
    // Editors that need only the console and the pilot fit this signature; W and E need more of
    // Program, so they stay outside the table.
    void (*edit)(Console&, PilotRecord&);
};

// Letters are upper case and appear once, since the lookup compares exactly and takes the first
// match. Keep the 15 in step with the rows: a missing row would leave a zeroed entry with a null
// edit.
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

// Accepts what actOnEditChoice can handle, in either case. A letter added there outside the table
// must be added here too, or it is refused as invalid.
bool isEditMenuLetter(char answer) {
    char letter = upperCase(answer);
    return pilotFieldEntry(letter) != nullptr || letter == 'W' || letter == 'E' || letter == 'Q' || letter == 'D';
}

void actOnEditChoice(Program& program, char letter) {
    if (const PilotFieldEntry* entry = pilotFieldEntry(letter)) {
        entry->edit(program.console, program.pilot);
    } else if (letter == 'W') {
        editWingmen(program.console, program.wingmen);
    } else if (letter == 'E') {
        savePilot(program.console, program.folder, program.pilot, program.wingmen, program.pilotIndex,
                  program.editDone);
    }
    // Q has already ended the loop in readEditChoice; D only draws the pilot screen again.
}

} // namespace

char readEditChoice(Console& console, bool& editDone) {
    Screen& screen = console.screen;
    writeAt(screen, 1, 20, "What information do you wish to change?");
    writeAt(screen, 1, 21, "---> ");
    setColour(screen, VALUE_COLOUR);
    char answer = readLetterAnswer(console);
    while (!isEditMenuLetter(answer)) {
        setColour(screen, LABEL_COLOUR);
        // The trailing blanks wipe the rest of the question, which has 39 characters against the
        // message's 33.
        writeAt(screen, 1, 20, "Please type in a valid selection.            ");
        writeAt(screen, 1, 21, "--->    ");
        setColour(screen, VALUE_COLOUR);
        // The blanks after the arrow have wiped the refused answer; column 6 is the cell after the
        // five characters of "---> ", which start at column 1.
        moveCursor(screen, 6, 21);
        answer = readLetterAnswer(console);
    }
    if (upperCase(answer) == 'Q')
        editDone = true;
    return answer;
}

void runEditingLoop(Program& program) {
    // Editing an earlier pilot leaves this true; without the reset, the next pilot's loop would
    // end before its first screen.
    program.editDone = false;
    while (!program.editDone) {
        drawPilotScreen(program.console.screen, program.folder, program.pilot);
        // readEditChoice finishes before actOnEditChoice starts, so Q has set editDone by then,
        // the action does nothing and the loop ends without a save.
        actOnEditChoice(program, upperCase(readEditChoice(program.console, program.editDone)));
    }
}
