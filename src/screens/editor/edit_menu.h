#pragma once
// The edit menu under the pilot screen: each letter, where the pilot screen shows it, and the
// editor it opens.
#include <array>
#include <optional>

#include "screens/editor/choice_lists.h"
#include "screens/editor/number_editors.h"
#include "screens/editor/reality_switches.h"
#include "screens/session.h"
#include "tui/menu.h"

namespace varnok {

// The editing of one loaded pilot, on which the edit menu's actions run; its changes count as
// discarded until a save is confirmed.
struct PilotEditing {
    Session& session;
    LoadedPilot& loaded;
    PilotOutcome outcome = PilotOutcome::discarded;
};

// What an edit-menu letter does to the loaded pilot.
using EditAction = MenuNext (*)(PilotEditing&);

// Runs an editor of one of the pilot's own attributes, which Esc leaves with the pilot as it was;
// editing goes on.
template <void (*edit)(Console&, PilotRecord&)>
MenuNext editPilotField(PilotEditing& editing) {
    Console& console = editing.session.console;
    PilotRecord& pilot = editing.loaded.pilot;
    editLeavably(console, pilot, "the pilot screen", [&] { edit(console, pilot); });
    return MenuNext::askAgain;
}
// Runs a menu of the pilot's attributes, whose own question Esc does not leave; editing goes on.
template <void (*run)(Console&, PilotRecord&)>
MenuNext openPilotMenu(PilotEditing& editing) {
    run(editing.session.console, editing.loaded.pilot);
    return MenuNext::askAgain;
}
MenuNext editPilotWingmen(PilotEditing& editing);
// Asks before saving; a confirmed save ends editing, anything else goes back to it.
MenuNext saveAndStop(PilotEditing& editing);
// Does nothing: the loop draws the pilot screen again.
MenuNext drawAgain(PilotEditing& editing);

// The pilot screen's hotkeys: their texts stand where the pilot screen draws them, each hotkey in
// its text's own case. D has no text of its own.
inline constexpr std::array<MenuEntry<EditAction>, 19> EDIT_MENU = {{
    {'N', HotkeyPlace{1, 1, "Name/"}, "Change the pilot's name.", editPilotField<editName>},
    {'R', HotkeyPlace{6, 1, "Rank : "}, "Choose the pilot's rank from a list.", editPilotField<editRank>},
    {'S', HotkeyPlace{1, 3, "Squadron name:"}, "Change the squadron's name.", editPilotField<editSquadronName>},
    {'G', HotkeyPlace{30, 3, "Squadron insignia:", 13}, "Choose the squadron's insignia from a list.",
     editPilotField<editInsignia>},
    {'M', HotkeyPlace{1, 6, "Medals: "}, "Type the eight medal counts.", editPilotField<editMedals>},
    {'A', HotkeyPlace{1, 14, "Status: ", 2}, "Choose the pilot's status from a list.", editPilotField<editStatus>},
    {'I', HotkeyPlace{1, 10, "Number of missions:  ", 11}, "Type the number of missions.",
     editPilotField<editMissions>},
    {'C', HotkeyPlace{1, 11, "Number of campaigns: ", 10}, "Type the number of campaigns.",
     editPilotField<editCampaigns>},
    {'P', HotkeyPlace{1, 12, "Number of phoenixes: ", 10}, "Type the number of phoenixes.",
     editPilotField<editPhoenixes>},
    {'L', HotkeyPlace{30, 10, "Last score:  "}, "Type the last mission's score.", editPilotField<editLastScore>},
    {'B', HotkeyPlace{30, 11, "Best score:  "}, "Type the best mission score.", editPilotField<editBestScore>},
    {'T', HotkeyPlace{30, 12, "Total score: "}, "Type the total mission score.", editPilotField<editTotalScore>},
    {'F', HotkeyPlace{1, 16, "Flight configuration: "}, "Choose the flight configuration from a list.",
     editPilotField<editFlightConfig>},
    {'O', HotkeyPlace{1, 17, "Area of operations: ", 8}, "Choose the area of operations from a list.",
     editPilotField<editArea>},
    {'H', HotkeyPlace{1, 18, "Reality switches: ", 13}, "Set the seven reality switches.",
     openPilotMenu<editRealitySwitches>},
    {'W', HotkeyPlace{1, 15, "Change Wingmen ", 7}, "Edit the pilot's four wingmen.", editPilotWingmen},
    {'E', HotkeyPlace{30, 15, "Press E to stop editing and save changes.", 6},
     "Save the pilot after a yes, and go back to the main menu.", saveAndStop},
    {'Q', HotkeyPlace{30, 14, "Press Q to quit without saving.", 6},
     "Go back to the main menu; the changes are not saved.", leaveMenu},
    {'D', std::nullopt, "Draw the pilot screen again.", drawAgain},
}};
static_assert(isSoundMenu(EDIT_MENU));

}  // namespace varnok
