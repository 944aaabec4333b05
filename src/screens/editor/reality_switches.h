#pragma once
// The reality switches: their menu, the two switches chosen from labels and the five on/off ones.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tui/terminal.h"
#include "roster/code_tables.h"
#include "roster/records.h"

namespace varnok {

// A switch held as a label: choice n stores labels[n - 1]. Its choices are printed from the
// labels, or as the hand-written `writtenLines` where the list words them otherwise.
struct LabelSwitch {
    std::string_view oldValueText;
    std::string_view heading;
    std::span<const std::string_view> writtenLines;
    std::string_view prompt;
    CodeTable labels;
    std::string PilotRecord::*field;
};

// A switch that holds 0 or 1, chosen as setting 1 or 2; `names` are the words of 0 and 1. The
// settings line is printed from them, or written by hand where it words them otherwise.
struct TwoValuedSwitch {
    std::string_view oldValueText;
    std::string_view heading;
    std::string_view writtenSettingsLine;
    std::string_view prompt;
    CodeTable names;
    std::int16_t PilotRecord::*field;
};

extern const LabelSwitch CPG_SWITCH;
extern const LabelSwitch ENEMY_QUALITY_SWITCH;
extern const TwoValuedSwitch FLIGHT_CONTROL_SWITCH;
extern const TwoValuedSwitch LANDINGS_SWITCH;
extern const TwoValuedSwitch AVOIDANCE_SWITCH;
extern const TwoValuedSwitch WIND_SWITCH;
extern const TwoValuedSwitch VISIBILITY_SWITCH;

// Runs the switch menu until Q.
void editRealitySwitches(Console& console, PilotRecord& pilot);
// A number that is no choice, or a line without a number, leaves the switch as it was.
void editLabelSwitch(Console& console, const LabelSwitch& entry, PilotRecord& pilot);
void editTwoValuedSwitch(Console& console, const TwoValuedSwitch& entry, PilotRecord& pilot);

void editCpgControls(Console& console, PilotRecord& pilot);
void editEnemyQuality(Console& console, PilotRecord& pilot);
void editFlightControl(Console& console, PilotRecord& pilot);
void editLandings(Console& console, PilotRecord& pilot);
void editAvoidance(Console& console, PilotRecord& pilot);
void editWind(Console& console, PilotRecord& pilot);
void editVisibility(Console& console, PilotRecord& pilot);

} // namespace varnok
