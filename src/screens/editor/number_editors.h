#pragma once
// The free-form editors: names, numbers and medal counts, all shown in the label colour.
#include <cstdint>
#include <string_view>

#include "tui/answers.h"
#include "tui/terminal.h"
#include "roster/pilot_fields.h"
#include "roster/records.h"

namespace varnok {

// The texts of a name editor and the most characters it keeps.
struct NameEditor {
    std::string_view currentText;
    std::string_view newText;
    std::size_t most;
};

inline constexpr NameEditor PILOT_NAME_EDITOR{
    .currentText = "Current name: ", .newText = "New name: ", .most = fieldNamed("name").longest};
inline constexpr NameEditor SQUADRON_NAME_EDITOR{
    .currentText = "Current squadron name: ", .newText = "New squadron name: ", .most = fieldNamed("squadronName").longest};
inline constexpr NameEditor WINGMAN_NAME_EDITOR{
    .currentText = "Current name: ", .newText = "New name: ", .most = fieldNamed("wingmen.A.name").longest};

// Shows the current name, reads a line and stores its first `most` characters as typed.
template <std::size_t N>
void editNameArray(Console& console, const NameEditor& editor, NameArray<N>& name) {
    Screen& screen = console.screen;
    startScreen(screen);
    writeText(screen, editor.currentText);
    writeLine(screen, nameText(name));
    writeText(screen, editor.newText);
    storeName(name, readTextAnswer(console), editor.most);
}

// A number editor: its texts, where its number lives in the pilot, the range its field's row
// gives the editor, and, for the two counts that share the mission word, the room the pilot's
// other count leaves (none for the others) and what is said when it leaves none.
struct NumberEditor {
    std::string_view oldValueText;
    std::string_view prompt;
    long (*value)(const PilotRecord&);
    void (*store)(PilotRecord&, std::int16_t);
    NumberRange range;
    NumberRange (*room)(const PilotRecord&);
    std::string_view noRoomText;
};

// Writes the prompt and reads a number; a non-number or one outside low to high is answered with
// the range message under it, and the prompt is asked again on the next row.
std::int16_t askNumberInRange(Console& console, std::string_view prompt, int low, int high);
void editPilotNumber(Console& console, const NumberEditor& editor, PilotRecord& pilot);
// The medals page: the old counts, then all eight asked in medal order, each stored at once.
void editMedalCounts(Console& console, Medals& medals);

void editName(Console& console, PilotRecord& pilot);
void editSquadronName(Console& console, PilotRecord& pilot);
void editTotalScore(Console& console, PilotRecord& pilot);
void editBestScore(Console& console, PilotRecord& pilot);
void editLastScore(Console& console, PilotRecord& pilot);
void editMissions(Console& console, PilotRecord& pilot);
void editCampaigns(Console& console, PilotRecord& pilot);
void editPhoenixes(Console& console, PilotRecord& pilot);
void editMedals(Console& console, PilotRecord& pilot);

} // namespace varnok
