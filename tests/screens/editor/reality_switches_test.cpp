/*
 * Drives the reality switch menu and its seven editors with scripted answers, then checks the
 * drawn screens and the saved roster bytes. Each run starts at the pilot screen, and
 * afterTyping(n) gives the screen as it stood once n of the listed lines were typed, so its index
 * must follow any change to a script. A script ending in "e", "y" saves, while one ending in "q"
 * at the pilot screen leaves without writing. Roster checks compare the whole file, so a stray
 * change in another slot fails too.
 */
#include <gtest/gtest.h>

#include "screens/editor/editor_fixture.h"

using namespace varnok;

namespace {

const std::vector<std::string> SWITCH_MENU = {
    "Reality Switches:",
    "A.  CP/G Controls",
    "B.  Enemy Quality",
    "C.  Flight Control",
    "D.  Landings",
    "E.  Avoidance",
    "F.  Wind",
    "G.  Visibility",
    "Quit editing reality switches",
    "",
    "Which reality switch do you want to change?",
    "--->",
};

// One switch editor as the player meets it, and the byte a choice leaves in the slot.
struct SwitchCase {
    // Upper and lower case alternate through the table, so both are shown to open an editor.
    std::string letter;
    std::vector<std::string> screen;
    // Read as a leading number: "4 2" counts as 4 and the rest is ignored.
    std::string choice;
    int offset;
    // The choice less one, so "4 2" leaves 3. Each row picks a value other than the fixture's,
    // otherwise an editor that stored nothing would pass.
    std::uint8_t byte;
};

// The fixture holds CP/G 0, enemy quality 0, flight control 1, landings 0, avoidance 1, wind 1 and
// visibility 5.
const std::vector<SwitchCase> SWITCH_CASES = {
    {"a",
     {"Old CP/G controls: Weapons and Counter Measures", "Valid controls:", "1.  Weapons and Counter Measures",
      "2.  Counter Measures only", "3.  None", "", "New CP/G controls:", "-->"},
     "2",
     CPG_OFFSET,
     1},
    {"B",
     {"Old enemy quality: Poor", "Valid enemy qualities:", "1.  Poor", "2.  Average", "3.  Crack", "4.  Elite", "",
      "New enemy quality:", "-->"},
     "4 2",
     ENEMY_QUALITY_OFFSET,
     3},
    {"c",
     {"Old flight control: Realistic", "Valid flight control settings:", "1 Easy       2 Realisitic", "",
      "New flight control:", "-->"},
     "1",
     FLIGHT_CONTROL_OFFSET,
     0},
    {"D",
     {"Old landing difficulty: No crashes", "Valid landing difficulty settings:", "1 No crashes       2 Realisitic", "",
      "New landing difficulty:", "-->"},
     "2",
     LANDINGS_OFFSET,
     1},
    {"e",
     {"Old avoidance setting: Off", "Valid avoidance settings:", "1 On       2 Off", "",
      "New avoidance setting:", "-->"},
     "1",
     AVOIDANCE_OFFSET,
     0},
    {"F",
     {"Old wind setting: Realistic", "Valid wind settings:", "1 None       2 Realisitic", "",
      "New wind setting:", "-->"},
     "1",
     WIND_OFFSET,
     0},
    {"g",
     {"Old visibility setting:", "Valid visibility settings:", "1 Clear       2 Realisitic", "",
      "New visibility setting:", "-->"},
     "2",
     VISIBILITY_OFFSET,
     1},
};

}  // namespace

// The first character alone decides: " a" is refused for its leading blank, while "Quit now" is
// taken as Q.
TEST_F(EditorTest, SwitchMenuHasRedLettersAndAScrollingReprompt) {
    runEditing({"h", "x", "", " a", "Quit now", "q"});
    const Screen& menu = afterTyping(1);
    EXPECT_EQ(screenRows(menu), SWITCH_MENU);
    for (int row = 2; row <= 9; ++row)
        EXPECT_EQ(coloursAt(menu, 1, row, 2), "VL") << row;
    // The first arrow is "---> " and puts the cursor in column 6; the reprompt's arrow is padded
    // to eight characters and puts it in column 9.
    EXPECT_EQ(menu.column, 6);
    EXPECT_EQ(menu.row, 12);

    // Each wrong answer adds its message and a padded arrow under the previous answer.
    std::vector<std::string> rows = SWITCH_MENU;
    // The answer stays visible where it was typed, so it belongs to the rows expected from here
    // on.
    rows.back() = "---> x";
    std::size_t typed = 1;
    for (std::string answer : {"", " a"}) {
        rows.insert(rows.end(), {"Please type in a valid selection.", "--->"});
        const Screen& screen = afterTyping(++typed);
        EXPECT_EQ(screenRows(screen), rows);
        const int arrowRow = static_cast<int>(rows.size());
        EXPECT_EQ(rowBytes(screen, arrowRow).substr(0, 8), "--->    ");
        EXPECT_EQ(coloursAt(screen, 1, arrowRow - 1, 33), std::string(33, 'L'));
        EXPECT_EQ(screen.column, 9);
        EXPECT_EQ(screen.row, arrowRow);
        // Sets up the next pass: the answer typed at this arrow is on screen when the following
        // message appears. Trailing blanks are not part of a row's text, so an empty answer leaves
        // the bare arrow.
        rows.back() = answer.empty() ? "--->" : "--->    " + answer;
    }
    // Third refusal, for " a": 12 menu rows plus three pairs make 18.
    rows.insert(rows.end(), {"Please type in a valid selection.", "--->"});
    EXPECT_EQ(screenRows(afterTyping(4)), rows);
    // Q, whatever follows it, goes back to the pilot screen.
    EXPECT_EQ(rowText(afterTyping(5), 20), "What information do you wish to change?");
    EXPECT_EQ(savedRoster(), roster);
}

TEST(RealitySwitches, EachEditorShowsItsOldValueAndStoresTheChosenSetting) {
    for (const SwitchCase& c : SWITCH_CASES) {
        SCOPED_TRACE(c.letter);
        EditorRun test;
        // The three last lines leave the switch menu, ask to save and confirm.
        test.runEditing({"h", c.letter, c.choice, "q", "e", "y"});
        const Screen& editor = test.afterTyping(2);
        EXPECT_EQ(screenRows(editor), c.screen);
        EXPECT_EQ(editor.column, 5);
        EXPECT_EQ(editor.row, static_cast<int>(c.screen.size()));
        EXPECT_EQ(editor.colour, VALUE_COLOUR);
        EXPECT_EQ(screenRows(test.afterTyping(3)), SWITCH_MENU);
        EXPECT_EQ(test.savedRoster(), test.rosterWith({{c.offset, c.byte}}));
    }
}

// An answer outside the list closes the editor without asking again. "5" lies just above the
// longest list, the four enemy qualities. The final save also shows that visibility 5, which has
// no label, is written back untouched.
TEST_F(EditorTest, AnyOtherAnswerLeavesEverySwitchAsItWas) {
    std::vector<std::string> lines = {"h"};
    for (std::string letter : {"a", "b", "c", "d", "e", "f", "g"})
        for (std::string wrong : {"0", "5", "-1", "none"})
            lines.insert(lines.end(), {letter, wrong});
    lines.insert(lines.end(), {"q", "e", "y"});
    runEditing(lines);
    // The menu comes back after every letter and its wrong setting.
    for (std::size_t typed = 1; typed < lines.size() - 2; typed += 2)
        EXPECT_EQ(screenRows(afterTyping(typed)), SWITCH_MENU) << typed;
    EXPECT_EQ(savedRoster(), roster);
}

// Opens each editor twice in one run, without saving between, so the old value must come from the
// pilot being edited. The name on that line can differ from the list: choice 2 is listed as
// "Counter Measures only" but shown as "Counter Measures".
TEST_F(EditorTest, ANewSettingIsNamedOnTheNextOldValueLine) {
    runEditing({"h", "e", "1", "e", "2", "g", "1", "g", "1", "a", "2", "a", "1", "q", "q"});
    EXPECT_EQ(rowText(afterTyping(4), 1), "Old avoidance setting: On");
    EXPECT_EQ(rowText(afterTyping(8), 1), "Old visibility setting: Clear");
    EXPECT_EQ(rowText(afterTyping(12), 1), "Old CP/G controls: Counter Measures");
}
