#include <gtest/gtest.h>

#include "screens/editor/editor_fixture.h"

using namespace varnok;

// 655 campaigns fill the word up to 65500: missions beyond 35 would overflow it, and the save
// would leave the word as it was although the screen showed the change.
TEST_F(EditorTest, MissionsBesideManyCampaignsAreRefusedAboveWhatTheWordHoldsAndTheAcceptedOnesSaved) {
    setSlotWord(roster, EDITED_SLOT, MISSION_WORD_OFFSET, 65500);
    runEditing({"i", "40", "35", "e", "y"});
    EXPECT_EQ(screenRows(afterTyping(2)),
              (std::vector<std::string>{"Old number of missions : 0",
                                        "What do you want the new number of missions to be : 40",
                                        "Please type in a number between 0 and 35",
                                        "What do you want the new number of missions to be :"}));
    EXPECT_EQ(rowText(afterTyping(3), 10).substr(0, 23), "Number of missions:  35");
    std::string expected = roster;
    setSlotWord(expected, EDITED_SLOT, MISSION_WORD_OFFSET, 65535);
    EXPECT_EQ(savedRoster(), expected);
}
