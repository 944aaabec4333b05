// The real program driven through pipes: answers as lines in, screen dumps out.
#include <gtest/gtest.h>

#include "support/binary_run.h"
#include "support/main_menu_rows.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

const std::string MAIN_MENU_DUMP = separatedDumpOf(MAIN_MENU_ROWS);
const std::string FAREWELL_DUMP = separatedDumpOf(FAREWELL_ROWS);

// GoogleTest builds a fresh fixture for each test, so a roster changed by one test is not seen by
// the next.
struct LineModeRun : ::testing::Test {
    TempFolder folder;
    void SetUp() override { writeFileBytes(folder / "roster.dat", noiseRoster(3)); }
};

}  // namespace

TEST_F(LineModeRun, QuitFromAPipeDumpsTheMenuAndTheFarewell) {
    BinaryRun run = runBinary(folder.dir, "Q\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, MAIN_MENU_DUMP + FAREWELL_DUMP);
    EXPECT_EQ(run.errors, "");
}

// The two runs differ in where the input ends: before any answer, when the menu is the whole
// output, and after one answer has been handled.
TEST_F(LineModeRun, InputThatEndsBeforeQuitIsReadFailure100) {
    BinaryRun empty = runBinary(folder.dir, "");
    EXPECT_EQ(empty.status, 100);
    EXPECT_EQ(empty.output, MAIN_MENU_DUMP);
    EXPECT_EQ(empty.errors, "Runtime error 100: keyboard input ended\n");

    // The complaint about the entry shows that D was read and refused before the end was met. More
    // output follows the menu here, so only the start of the dump is compared.
    BinaryRun cut = runBinary(folder.dir, "D\n");
    EXPECT_EQ(cut.status, 100);
    EXPECT_TRUE(cut.output.starts_with(MAIN_MENU_DUMP));
    EXPECT_NE(cut.output.find("Please type in a valid entry."), std::string::npos);
    EXPECT_EQ(cut.errors, "Runtime error 100: keyboard input ended\n");
}

TEST_F(LineModeRun, AClosedStandardInputIsTheEndOfInputAndTheRosterIsNeverReadAsKeys) {
    const std::string roster = readFileBytes(folder / "roster.dat");
    // The shell closes descriptor 0 before the program starts. An open takes the lowest free
    // descriptor, so a roster opened then could become standard input and have its bytes taken for
    // keys.
    BinaryRun closed = runBinaryRedirected(folder.dir, "<&-");
    EXPECT_EQ(closed.status, 100);
    EXPECT_EQ(closed.output, MAIN_MENU_DUMP);
    EXPECT_EQ(closed.errors, "Runtime error 100: keyboard input ended\n");
    EXPECT_EQ(readFileBytes(folder / "roster.dat"), roster);
}

// Campaigns x 100 + missions stays within the signed word: typed missions stop at what the
// campaigns leave, and campaigns that leave none must be lowered first.
TEST_F(LineModeRun, TypedMissionsStopWhereTheMissionWordWouldTurnNegative) {
    std::string roster = readFileBytes(folder / "roster.dat");
    // 32700 is 327 campaigns and no missions, which leaves 32767 - 32700 = 67 missions. 65500 is
    // 655 campaigns, already past 32767, so it leaves none.
    setSlotWord(roster, 1, MISSION_WORD_OFFSET, 32700);
    setSlotWord(roster, 2, MISSION_WORD_OFFSET, 65500);
    writeFileBytes(folder / "roster.dat", roster);

    // Menu entry 2 is slot 1, as slots count from 0. There 68 is refused and 67 taken; entry 3
    // then meets the refusal of the missions as a whole.
    BinaryRun run = runBinary(folder.dir, "A\n2\nI\n68\n67\nE\nY\nA\n3\nI\n\nE\nY\nQ\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("Please type in a number between 0 and 67"), std::string::npos);
    EXPECT_NE(run.output.find("The number of campaigns must be lowered before the missions."), std::string::npos);
    // Only slot 1 changes, to 32700 + 67. Slot 2 must keep its 65500 although it too was saved.
    setSlotWord(roster, 1, MISSION_WORD_OFFSET, 32767);
    EXPECT_EQ(readFileBytes(folder / "roster.dat"), roster);
}
