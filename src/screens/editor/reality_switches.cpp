#include "screens/editor/reality_switches.h"

#include <array>
#include <string>
#include <vector>

#include "roster/pilot_fields.h"
#include "screens/editor/choice_lists.h"
#include "tui/answers.h"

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

// The menu entries A to G in switch order, then Q.
constexpr std::array<std::string_view, 8> MENU_ENTRIES = {
    ".  CP/G Controls", ".  Enemy Quality", ".  Flight Control", ".  Landings",
    ".  Avoidance",     ".  Wind",          ".  Visibility",     "uit editing reality switches",
};

char readSwitchMenuChoice(Console& console) {
    Screen& screen = console.screen;
    startScreen(screen);
    writeLine(screen, "Reality Switches:");
    for (std::size_t i = 0; i < MENU_ENTRIES.size(); ++i) {
        writeHotkey(screen, i + 1 < MENU_ENTRIES.size() ? static_cast<char>('A' + i) : 'Q');
        writeLine(screen, MENU_ENTRIES[i]);
    }
    writeLineEnd(screen);
    writeLine(screen, "Which reality switch do you want to change?");
    writeText(screen, "---> ");
    setColour(screen, VALUE_COLOUR);
    // Each wrong answer adds two rows under the previous one.
    return askAgainBelow(console, readLetterAnswer(console), "ABCDEFGQ", INVALID_SELECTION, PADDED_LONG_ARROW);
}

void runSwitchEditor(Console& console, char letter, PilotRecord& pilot) {
    switch (letter) {
    case 'A': editCpgControls(console, pilot); break;
    case 'B': editEnemyQuality(console, pilot); break;
    case 'C': editFlightControl(console, pilot); break;
    case 'D': editLandings(console, pilot); break;
    case 'E': editAvoidance(console, pilot); break;
    case 'F': editWind(console, pilot); break;
    case 'G': editVisibility(console, pilot); break;
    default: break;
    }
}

// Row 1 already holds the old value: the heading, the choice lines, an empty row, the prompt and
// the short arrow follow; the answer is read in the value colour.
NumberAnswer askSwitchChoice(Console& console, std::string_view heading, const std::vector<std::string>& lines,
                             std::string_view prompt) {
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
    return "1 " + std::string(entry.names[0]) + std::string(SETTINGS_GAP) + "2 " + std::string(entry.names[1]);
}

void startSwitchScreen(Screen& screen, std::string_view oldValueText) {
    startScreen(screen);
    writeText(screen, oldValueText);
}

} // namespace

constexpr LabelSwitch CPG_SWITCH{.oldValueText = "Old CP/G controls: ",
                                 .heading = "Valid controls:",
                                 .writtenLines = CPG_LINES,
                                 .prompt = "New CP/G controls: ",
                                 .labels = fieldNamed("cpgControls").labels,
                                 .field = &PilotRecord::cpgControls};
constexpr LabelSwitch ENEMY_QUALITY_SWITCH{.oldValueText = "Old enemy quality: ",
                                           .heading = "Valid enemy qualities:",
                                           .writtenLines = {},
                                           .prompt = "New enemy quality: ",
                                           .labels = fieldNamed("enemyQuality").labels,
                                           .field = &PilotRecord::enemyQuality};

// Four settings lines keep their old spelling "Realisitic", so they are written by hand; the
// old-value line says "Realistic", as the switch's words do.
constexpr TwoValuedSwitch FLIGHT_CONTROL_SWITCH{.oldValueText = "Old flight control: ",
                                                .heading = "Valid flight control settings:",
                                                .writtenSettingsLine = "1 Easy       2 Realisitic",
                                                .prompt = "New flight control: ",
                                                .names = fieldNamed("flightControl").labels,
                                                .field = &PilotRecord::flightControl};
constexpr TwoValuedSwitch LANDINGS_SWITCH{.oldValueText = "Old landing difficulty: ",
                                          .heading = "Valid landing difficulty settings:",
                                          .writtenSettingsLine = "1 No crashes       2 Realisitic",
                                          .prompt = "New landing difficulty: ",
                                          .names = fieldNamed("landings").labels,
                                          .field = &PilotRecord::landings};
// Avoidance is the one switch whose 0 means on.
constexpr TwoValuedSwitch AVOIDANCE_SWITCH{.oldValueText = "Old avoidance setting: ",
                                           .heading = "Valid avoidance settings:",
                                           .writtenSettingsLine = {},
                                           .prompt = "New avoidance setting: ",
                                           .names = fieldNamed("avoidance").labels,
                                           .field = &PilotRecord::avoidance};
constexpr TwoValuedSwitch WIND_SWITCH{.oldValueText = "Old wind setting: ",
                                      .heading = "Valid wind settings:",
                                      .writtenSettingsLine = "1 None       2 Realisitic",
                                      .prompt = "New wind setting: ",
                                      .names = fieldNamed("wind").labels,
                                      .field = &PilotRecord::wind};
constexpr TwoValuedSwitch VISIBILITY_SWITCH{.oldValueText = "Old visibility setting: ",
                                            .heading = "Valid visibility settings:",
                                            .writtenSettingsLine = "1 Clear       2 Realisitic",
                                            .prompt = "New visibility setting: ",
                                            .names = fieldNamed("visibility").labels,
                                            .field = &PilotRecord::visibility};

void editRealitySwitches(Console& console, PilotRecord& pilot) {
    for (char letter = readSwitchMenuChoice(console); letter != 'Q'; letter = readSwitchMenuChoice(console))
        runSwitchEditor(console, letter, pilot);
}

void editLabelSwitch(Console& console, const LabelSwitch& entry, PilotRecord& pilot) {
    std::string& field = pilot.*entry.field;
    startSwitchScreen(console.screen, entry.oldValueText);
    writeLine(console.screen, field);
    NumberAnswer choice = askSwitchChoice(console, entry.heading, choiceLines(entry.labels, 0, SWITCH_CHOICE_COLUMNS, entry.writtenLines),
                        entry.prompt);
    if (inRange(choice, 1, static_cast<int>(entry.labels.size())))
        field = std::string(entry.labels[static_cast<std::size_t>(*choice - 1)]);
}

void editTwoValuedSwitch(Console& console, const TwoValuedSwitch& entry, PilotRecord& pilot) {
    std::int16_t& field = pilot.*entry.field;
    startSwitchScreen(console.screen, entry.oldValueText);
    // A value loaded from the file other than 0 or 1 has no name.
    if (field >= 0 && static_cast<std::size_t>(field) < entry.names.size())
        writeText(console.screen, entry.names[static_cast<std::size_t>(field)]);
    writeLineEnd(console.screen);
    NumberAnswer setting = askSwitchChoice(console, entry.heading, {settingsLine(entry)}, entry.prompt);
    if (inRange(setting, 1, 2))
        field = static_cast<std::int16_t>(*setting - 1);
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

} // namespace varnok
