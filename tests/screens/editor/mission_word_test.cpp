/*
 * Edits a pilot whose mission word, campaigns x 100 + missions, lies above 32767, and checks the
 * notice, the ranges and the saved word.
 */
#include <gtest/gtest.h>

#include "screens/editor/editor_fixture.h"

using namespace varnok;

// 655 campaigns fill the word beyond 32767, where a reader taking it as signed sees a negative
// count: no missions fit beside them until the campaigns are lowered.
TEST_F(EditorTest, CampaignsThatFillTheMissionWordMustBeLoweredBeforeTheMissionsChange) {
    setSlotWord(roster, EDITED_SLOT, MISSION_WORD_OFFSET, 65500);
    // The empty line dismisses the notice. 400 is refused because 32767 leaves room for 327
    // campaigns, 300 is taken, and then 99 missions fit: 300 x 100 + 99 = 30099.
    runEditing({"i", "", "c", "400", "300", "i", "99", "e", "y"});
    EXPECT_EQ(screenRows(afterTyping(1)),
              (std::vector<std::string>{"Old number of missions : 0",
                                        "The number of campaigns must be lowered before the missions.",
                                        "Please hit <Enter> to continue..."}));
    EXPECT_EQ(rowText(afterTyping(2), 10).substr(0, 23), "Number of missions:  0 ");
    EXPECT_EQ(rowText(afterTyping(4), 3), "Please type in a number between 0 and 327");
    EXPECT_EQ(rowText(afterTyping(7), 10).substr(0, 23), "Number of missions:  99");
    std::string expected = roster;
    setSlotWord(expected, EDITED_SLOT, MISSION_WORD_OFFSET, 30099);
    EXPECT_EQ(savedRoster(), expected);
}

TEST_F(EditorTest, AMissionWordAboveTheSignedRangeIsSavedAsLoadedWhileNeitherCountIsEdited) {
    setSlotWord(roster, EDITED_SLOT, MISSION_WORD_OFFSET, 65535);
    // The missions editor stops at its notice, as the word holds 655 campaigns and 35 missions.
    // Only the rank byte changes, and 65535 is not clamped.
    runEditing({"i", "", "r", "3", "e", "y"});
    std::string expected = roster;
    setSlotByte(expected, EDITED_SLOT, RANK_OFFSET, 2);
    EXPECT_EQ(savedRoster(), expected);
}
