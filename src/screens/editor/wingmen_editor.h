#pragma once
// The wingmen editor: the list of four wingmen, one wingman's screen and menu, and its field editors.
#include "tui/terminal.h"
#include "screens/editor/choice_lists.h"
#include "roster/records.h"

namespace varnok {

extern const ChoiceList WINGMAN_RANK_LIST;
extern const ChoiceList WINGMAN_FACE_LIST;

// Runs the wingmen list until E; changes the table in memory only.
void editWingmen(Console& console, WingmanTable& table);
// Clears the screen and draws wingman w (0 to 3).
void drawWingmanScreen(Screen& screen, const WingmanTable& table, int w);

void editWingmanName(Console& console, WingmanTable& table, int w);
void editWingmanRank(Console& console, WingmanTable& table, int w);
void editWingmanFace(Console& console, WingmanTable& table, int w);
void editWingmanMedals(Console& console, WingmanTable& table, int w);

} // namespace varnok
