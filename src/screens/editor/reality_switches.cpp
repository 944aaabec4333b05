#include "screens/editor/reality_switches.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "roster/pilot_fields.h"
#include "screens/editor/choice_lists.h"
#include "tui/answers.h"
#include "tui/menu.h"

namespace varnok {

namespace {

// The second choice is worded "Counter Measures only"; the label it stores has no "only".
constexpr std::array<std::string_view, 3> CPG_LINES = {
    "1.  Weapons and Counter Measures",
    "2.  Counter Measures only",
    "3.  None",
};

// How the switch lists number the labels they print themselves.
constexpr ChoiceColumns SWITCH_CHOICE_COLUMNS{.afterNumber = ".  "};
// Blanks between the two settings of an on/off switch.
constexpr std::string_view SETTINGS_GAP = "       ";

// A switch held as a label: choice n stores the label of code n - 1 of its row. Its choices are
// printed from the labels, or as the hand-written `writtenLines` where the list words them otherwise.
struct LabelSwitch {
    std::string_view helpTitle;
    std::string_view oldValueText;
    std::string_view heading;
    std::span<const std::string_view> writtenLines;
    std::string_view prompt;
    const FieldRow& row;
};

// A switch that holds 0 or 1, chosen as setting 1 or 2; its row's labels are the words of 0 and
// 1. The settings line is printed from them, or written by hand where it words them otherwise.
struct TwoValuedSwitch {
    std::string_view helpTitle;
    std::string_view oldValueText;
    std::string_view heading;
    std::string_view writtenSettingsLine;
    std::string_view prompt;
    const FieldRow& row;
};

constexpr LabelSwitch CPG_SWITCH{.helpTitle = "the CP/G controls",
                                 .oldValueText = "Old CP/G controls: ",
                                 .heading = "Valid controls:",
                                 .writtenLines = CPG_LINES,
                                 .prompt = "New CP/G controls: ",
                                 .row = fieldNamed("cpgControls")};
constexpr LabelSwitch ENEMY_QUALITY_SWITCH{.helpTitle = "the enemy quality",
                                           .oldValueText = "Old enemy quality: ",
                                           .heading = "Valid enemy qualities:",
                                           .writtenLines = {},
                                           .prompt = "New enemy quality: ",
                                           .row = fieldNamed("enemyQuality")};

// Four settings lines keep their old spelling "Realisitic", so they are written by hand; the
// old-value line says "Realistic", as the switch's words do.
constexpr TwoValuedSwitch FLIGHT_CONTROL_SWITCH{.helpTitle = "the flight control switch",
                                                .oldValueText = "Old flight control: ",
                                                .heading = "Valid flight control settings:",
                                                .writtenSettingsLine = "1 Easy       2 Realisitic",
                                                .prompt = "New flight control: ",
                                                .row = fieldNamed("flightControl")};
constexpr TwoValuedSwitch LANDINGS_SWITCH{.helpTitle = "the landings switch",
                                          .oldValueText = "Old landing difficulty: ",
                                          .heading = "Valid landing difficulty settings:",
                                          .writtenSettingsLine = "1 No crashes       2 Realisitic",
                                          .prompt = "New landing difficulty: ",
                                          .row = fieldNamed("landings")};
// Avoidance is the one switch whose 0 means on.
constexpr TwoValuedSwitch AVOIDANCE_SWITCH{.helpTitle = "the avoidance switch",
                                           .oldValueText = "Old avoidance setting: ",
                                           .heading = "Valid avoidance settings:",
                                           .writtenSettingsLine = {},
                                           .prompt = "New avoidance setting: ",
                                           .row = fieldNamed("avoidance")};
constexpr TwoValuedSwitch WIND_SWITCH{.helpTitle = "the wind switch",
                                      .oldValueText = "Old wind setting: ",
                                      .heading = "Valid wind settings:",
                                      .writtenSettingsLine = "1 None       2 Realisitic",
                                      .prompt = "New wind setting: ",
                                      .row = fieldNamed("wind")};
constexpr TwoValuedSwitch VISIBILITY_SWITCH{.helpTitle = "the visibility switch",
                                            .oldValueText = "Old visibility setting: ",
                                            .heading = "Valid visibility settings:",
                                            .writtenSettingsLine = "1 Clear       2 Realisitic",
                                            .prompt = "New visibility setting: ",
                                            .row = fieldNamed("visibility")};

// Row 1 already holds the old value: the heading, the choice lines, an empty row, the prompt and
// the short arrow follow; the answer is read in the value colour.
NumberAnswer askSwitchChoice(Console& console, std::string_view helpTitle, std::string_view heading,
                             const std::vector<std::string>& lines, int choices, std::string_view prompt) {
    const HelpWhileAsking help(console, promptHelp(console, helpTitle,
                                                   "The number of a setting, from 1 to " + std::to_string(choices) +
                                                       ", as listed. Any other answer keeps the old setting.",
                                                   "the old setting"));
    Screen& screen = console.screen;
    writeLine(screen, heading);
    for (const std::string& line : lines)
        writeLine(screen, line);
    writeLineEnd(screen);
    writeLine(screen, prompt);
    writeText(screen, "--> ");
    setColour(screen, VALUE_COLOUR);
    return readNumberAnswer(console);
}

// "1 ", the word of 0, seven blanks, "2 " and the word of 1, unless written by hand.
std::string settingsLine(const TwoValuedSwitch& entry) {
    if (!entry.writtenSettingsLine.empty())
        return std::string(entry.writtenSettingsLine);
    const CodeTable names = entry.row.labels;
    return "1 " + std::string(names[0]) + std::string(SETTINGS_GAP) + "2 " + std::string(names[1]);
}

void startSwitchScreen(Screen& screen, std::string_view oldValueText) {
    startScreen(screen);
    writeText(screen, oldValueText);
}

// A number that is no choice, or a line without a number, leaves the switch as it was.
void editLabelSwitch(Console& console, const LabelSwitch& entry, PilotRecord& pilot) {
    const CodeTable labels = entry.row.labels;
    startSwitchScreen(console.screen, entry.oldValueText);
    writeLine(console.screen, textIn(entry.row, pilot));
    NumberAnswer choice = askSwitchChoice(console, entry.helpTitle, entry.heading,
                                          choiceLines(labels, 0, SWITCH_CHOICE_COLUMNS, entry.writtenLines),
                                          static_cast<int>(labels.size()), entry.prompt);
    if (inRange(choice, 1, static_cast<int>(labels.size())))
        storeTextIn(entry.row, pilot, labels[static_cast<std::size_t>(*choice - 1)]);
}

void editTwoValuedSwitch(Console& console, const TwoValuedSwitch& entry, PilotRecord& pilot) {
    const CodeTable names = entry.row.labels;
    const long value = numberIn(entry.row, pilot);
    startSwitchScreen(console.screen, entry.oldValueText);
    // A value loaded from the file other than 0 or 1 has no name.
    if (value >= 0 && static_cast<std::size_t>(value) < names.size())
        writeText(console.screen, names[static_cast<std::size_t>(value)]);
    writeLineEnd(console.screen);
    NumberAnswer setting =
        askSwitchChoice(console, entry.helpTitle, entry.heading, {settingsLine(entry)}, 2, entry.prompt);
    if (inRange(setting, 1, 2))
        storeNumberIn(entry.row, pilot, *setting - 1);
}

void editCpgControls(Console& console, PilotRecord& pilot) { editLabelSwitch(console, CPG_SWITCH, pilot); }
void editEnemyQuality(Console& console, PilotRecord& pilot) { editLabelSwitch(console, ENEMY_QUALITY_SWITCH, pilot); }
void editFlightControl(Console& console, PilotRecord& pilot) {
    editTwoValuedSwitch(console, FLIGHT_CONTROL_SWITCH, pilot);
}
void editLandings(Console& console, PilotRecord& pilot) { editTwoValuedSwitch(console, LANDINGS_SWITCH, pilot); }
void editAvoidance(Console& console, PilotRecord& pilot) { editTwoValuedSwitch(console, AVOIDANCE_SWITCH, pilot); }
void editWind(Console& console, PilotRecord& pilot) { editTwoValuedSwitch(console, WIND_SWITCH, pilot); }
void editVisibility(Console& console, PilotRecord& pilot) { editTwoValuedSwitch(console, VISIBILITY_SWITCH, pilot); }

// The switches of one pilot, on which the switch menu's actions run.
struct SwitchEditing {
    Console& console;
    PilotRecord& pilot;
};

// What a switch-menu letter does; Q goes back to the pilot screen.
using SwitchAction = MenuNext (*)(SwitchEditing&);

// Runs the editor of one switch, which Esc leaves with the pilot as it was; the menu goes on.
template <void (*edit)(Console&, PilotRecord&)>
MenuNext editSwitch(SwitchEditing& editing) {
    editLeavably(editing.console, editing.pilot, "the reality switches", [&] { edit(editing.console, editing.pilot); });
    return MenuNext::askAgain;
}

constexpr std::array<MenuEntry<SwitchAction>, 8> SWITCH_MENU = {{
    {'A', HotkeyPlace{1, 2, "A.  CP/G Controls"}, "Choose the CP/G controls from a list.", editSwitch<editCpgControls>},
    {'B', HotkeyPlace{1, 3, "B.  Enemy Quality"}, "Choose the enemy quality from a list.",
     editSwitch<editEnemyQuality>},
    {'C', HotkeyPlace{1, 4, "C.  Flight Control"}, "Set flight control easy or realistic.",
     editSwitch<editFlightControl>},
    {'D', HotkeyPlace{1, 5, "D.  Landings"}, "Set landings without crashes or realistic.", editSwitch<editLandings>},
    {'E', HotkeyPlace{1, 6, "E.  Avoidance"}, "Set avoidance on or off.", editSwitch<editAvoidance>},
    {'F', HotkeyPlace{1, 7, "F.  Wind"}, "Set the wind none or realistic.", editSwitch<editWind>},
    {'G', HotkeyPlace{1, 8, "G.  Visibility"}, "Set the visibility clear or realistic.", editSwitch<editVisibility>},
    {'Q', HotkeyPlace{1, 9, "Quit editing reality switches"}, "Go back to the pilot screen.", leaveMenu},
}};
static_assert(isSoundMenu(SWITCH_MENU));

void drawSwitchMenu(SwitchEditing& editing) {
    Screen& screen = editing.console.screen;
    startScreen(screen);
    writeLine(screen, "Reality Switches:");
    writeMenuPlaces(screen, SWITCH_MENU);
    moveCursor(screen, 1, 11);
    writeLine(screen, "Which reality switch do you want to change?");
}

// Each wrong answer adds two rows under the previous one.
const MenuEntry<SwitchAction>& askSwitchMenu(SwitchEditing& editing) {
    return askMenuBelow(editing.console, SWITCH_MENU, "---> ",
                        {.title = "the reality switches", .goBack = "Q goes back to the pilot screen."});
}

}  // namespace

void editRealitySwitches(Console& console, PilotRecord& pilot) {
    SwitchEditing editing{.console = console, .pilot = pilot};
    runMenu(editing, drawSwitchMenu, askSwitchMenu);
}

}  // namespace varnok
