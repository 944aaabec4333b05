// The real program edits a pilot's rank through piped lines and saves it.
#include <gtest/gtest.h>

#include "screens/editor/editor_fixture.h"
#include "support/binary_run.h"
#include "support/main_menu_rows.h"

using namespace varnok;

TEST(EditorLineModeRun, TheRealProgramChangesTheRankToCptAndSavesIt) {
    TempFolder folder;
    std::string roster = editorRoster();
    setSlotByte(roster, EDITED_SLOT, RANK_OFFSET, 2);
    writeFileBytes(folder / "roster.dat", roster);

    BinaryRun run = runBinary(folder.dir, "A\n2\nR\n8\nE\nY\nQ\n");
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> dumps = screenDumps(run.output);
    ASSERT_EQ(dumps.size(), 8u);
    // Main menu, pilot list, pilot screen (WO2), rank editor, pilot screen (CPT), confirmation,
    // main menu, farewell.
    EXPECT_EQ(dumps[2].substr(0, dumps[2].find('\n')), "Name/Rank : WO2  Smith");
    EXPECT_EQ(dumps[3].substr(0, dumps[3].find('\n')), "Valid ranks");
    EXPECT_EQ(dumps[4].substr(0, dumps[4].find('\n')), "Name/Rank : CPT  Smith");
    EXPECT_EQ(dumps[6], dumps[0]);
    EXPECT_EQ(dumps[7], dumpOf(FAREWELL_ROWS));

    std::string expected = roster;
    setSlotByte(expected, EDITED_SLOT, RANK_OFFSET, 7);
    EXPECT_EQ(readFileBytes(folder / "roster.dat"), expected);
}
