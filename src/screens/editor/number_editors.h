#pragma once
// The free-form editors: names, numbers and medal counts, all shown in the label colour.
#include <string_view>

#include "tui/answers.h"
#include "tui/terminal.h"
#include "roster/pilot_fields.h"
#include "roster/records.h"

namespace varnok {

// The texts of a name editor, the name its help gives it, and the most characters it keeps.
struct NameEditor {
    std::string_view currentText;
    std::string_view newText;
    std::string_view helpTitle;
    std::size_t most;
};

inline constexpr NameEditor WINGMAN_NAME_EDITOR{.currentText = "Current name: ",
                                                .newText = "New name: ",
                                                .helpTitle = "the wingman's name",
                                                .most = fieldNamed("wingmen.A.name").longest};

// The help of a name editor's prompt.
HelpPage nameHelp(const Console& console, const NameEditor& editor);

// Shows the current name, reads a line and stores its first `most` characters as typed.
template <std::size_t N>
void editNameArray(Console& console, const NameEditor& editor, NameArray<N>& name) {
    Screen& screen = console.screen;
    startScreen(screen);
    writeText(screen, editor.currentText);
    writeLine(screen, nameText(name));
    writeText(screen, editor.newText);
    const HelpWhileAsking help(console, nameHelp(console, editor));
    storeName(name, readTextAnswer(console), editor.most);
}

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
