#pragma once
// The free-form editors: names, numbers and medal counts, all shown in the label colour.
#include <string_view>

#include "roster/pilot_fields.h"
#include "roster/records.h"
#include "tui/answers.h"
#include "tui/terminal.h"

namespace varnok {

// The texts of a name editor, and the name its help gives it.
struct NameEditor {
    std::string_view currentText;
    std::string_view newText;
    std::string_view helpTitle;
};

inline constexpr NameEditor WINGMAN_NAME_EDITOR{
    .currentText = "Current name: ", .newText = "New name: ", .helpTitle = "the wingman's name"};

// The help of a name editor's prompt, for a name of at most `most` characters.
HelpPage nameHelp(const Console& console, const NameEditor& editor, std::size_t most);

// Shows the current name of row's field in record, reads a line and stores as many of its first
// characters as the row keeps, as typed.
template <typename Record>
void editNameField(Console& console, const NameEditor& editor, const FieldRow& row, Record& record) {
    Screen& screen = console.screen;
    startScreen(screen);
    writeText(screen, editor.currentText);
    writeLine(screen, textIn(row, record));
    writeText(screen, editor.newText);
    const HelpWhileAsking help(console, nameHelp(console, editor, row.longest));
    storeTextIn(row, record, readTextAnswer(console));
}

// The medals page of wingman w: the old counts, then all eight asked in medal order, each stored
// at once.
void editMedalCounts(Console& console, WingmanTable& wingmen, int w);

void editName(Console& console, PilotRecord& pilot);
void editSquadronName(Console& console, PilotRecord& pilot);
void editTotalScore(Console& console, PilotRecord& pilot);
void editBestScore(Console& console, PilotRecord& pilot);
void editLastScore(Console& console, PilotRecord& pilot);
void editMissions(Console& console, PilotRecord& pilot);
void editCampaigns(Console& console, PilotRecord& pilot);
void editPhoenixes(Console& console, PilotRecord& pilot);
void editMedals(Console& console, PilotRecord& pilot);

}  // namespace varnok
