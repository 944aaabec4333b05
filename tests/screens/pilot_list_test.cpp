/*
 * Feeds scripted answers to selectPilot over a temporary roster.dat, then checks the slot it
 * returns, the cells and colours it draws, and its failure on a short file. The fixture builds the
 * roster in memory and writes it out before each test; choose queues the answers and starts the
 * selection. The terminal stores a copy of the screen at each read, so snapshot 0 shows the list
 * before an answer is typed, while console.screen shows the state after the last one. The final
 * test sends Esc through a whole scripted session instead and compares the folder before and
 * after.
 */
#include <gtest/gtest.h>

#include "base/failure.h"
#include "screens/pilot_list.h"
#include "support/failure_code.h"
#include "support/main_menu_rows.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

// The pilot list over a roster of known names.
struct PilotList : ::testing::Test {
    TempFolder folder;
    ScriptedTerminal terminal;
    Console console{Screen{}, terminal};
    std::string roster = noiseRoster(31);

    void SetUp() override {
        // The names cover a ten-letter name, an empty one and one with a blank inside;
        // setPilotName changes the string in memory, so the file has to be written after the loop.
        const char* names[] = {"Abcdefghij", "", "Baker", "Charlie Delta", "Echo", "Foxtrot"};
        for (int slot = 0; slot < SLOT_COUNT; ++slot)
            setPilotName(roster, slot, names[slot]);
        writeFileBytes(folder / "roster.dat", roster);
    }
    std::optional<int> choose(std::initializer_list<std::string> lines) {
        // The queue is replaced but the snapshots are kept, so in a test that calls choose more
        // than once at(0) is still the first call's list.
        terminal.lines.assign(lines.begin(), lines.end());
        return selectPilot(console, gameFolderAt(folder.dir));
    }
};

}  // namespace

TEST_F(PilotList, ListsTheStoredNamesEachFollowedByItsZeroByteCell) {
    EXPECT_EQ(choose({"3"}), 2);
    const Screen& list = terminal.snapshots.at(0);
    const std::vector<std::string> expected = {
        "1.  Abcdefghij", "2.",          "3.  Baker", "4.  Charlie Delta",
        "5.  Echo",       "6.  Foxtrot", "",          "Which pilot do you want to edit?",
        "--->",
    };
    EXPECT_EQ(screenRows(list), expected);
    EXPECT_EQ(cellAt(list, 15, 1).byte, 0);  // the zero byte after a ten-letter name
    EXPECT_EQ(cellAt(list, 16, 1).byte, ' ');
    // The empty name of the second pilot puts its zero byte right after the four cells of "2.  ",
    // in column 5.
    EXPECT_EQ(cellAt(list, 5, 2).byte, 0);
    // One digit in the value colour, then 14 label-coloured cells: three that finish the prefix,
    // ten letters and the zero byte.
    EXPECT_EQ(coloursAt(list, 1, 1, 15), "VLLL" + std::string(11, 'L'));
    EXPECT_EQ(coloursAt(list, 1, 9, 4), "LLLL");
    // The arrow and its blank fill columns 1 to 5, so typing starts in column 6.
    EXPECT_EQ(list.column, 6);
    EXPECT_EQ(list.colour, VALUE_COLOUR);
    EXPECT_EQ(console.screen.colour, LABEL_COLOUR);
}

TEST_F(PilotList, AnswersMapToZeroBasedSlots) {
    EXPECT_EQ(choose({"1"}), 0);
    EXPECT_EQ(choose({"6"}), 5);
    // An empty line is asked again, and in the next answer the leading blanks and the words after
    // the number are ignored: 3 gives slot 2.
    EXPECT_EQ(choose({"", "  3 and more"}), 2);
}

TEST_F(PilotList, AnswersOutsideOneToSixScrollTheRangeMessage) {
    EXPECT_EQ(choose({"0", "7", "2"}), 1);
    const std::vector<std::string> expected = {
        "1.  Abcdefghij",
        "2.",
        "3.  Baker",
        "4.  Charlie Delta",
        "5.  Echo",
        "6.  Foxtrot",
        "",
        "Which pilot do you want to edit?",
        "---> 0",
        "Please select again with a number between 1 and 6.",
        "---> 7",
        "Please select again with a number between 1 and 6.",
        "---> 2",
    };
    EXPECT_EQ(screenRows(console.screen), expected);
    EXPECT_EQ(coloursAt(console.screen, 6, 9, 1), "V");
    EXPECT_EQ(coloursAt(console.screen, 1, 10, 50), std::string(50, 'L'));
    EXPECT_EQ(coloursAt(console.screen, 1, 11, 6), "LLLLLV");
}

TEST_F(PilotList, NonNumbersAreAskedAgainAndManyWrongAnswersScroll) {
    // Eleven wrong answers at two rows each would put the last arrow on row 31, counting from row
    // 9. Scrolling keeps it on screen, and the line end after the 4 leaves row 25 blank.
    std::initializer_list<std::string> answers = {"x", "99999", "-", "0", "0", "0", "0", "0", "0", "0", "0", "4"};
    EXPECT_EQ(choose(answers), 3);
    EXPECT_EQ(rowText(console.screen, 25), "");
    EXPECT_EQ(rowText(console.screen, 24), "---> 4");
    EXPECT_EQ(rowText(console.screen, 23), "Please select again with a number between 1 and 6.");
}

TEST_F(PilotList, ANameWithoutZeroByteStopsAtTheEndOfItsRoom) {
    // Filling the whole room leaves no zero byte to end the name, so the reader has to stop by
    // count and not run on into the next field.
    for (int i = 0; i < NAME_ROOM; ++i)
        setSlotByte(roster, 1, NAME_OFFSET + i, 'N');
    setSlotByte(roster, 0, NAME_OFFSET, 27);  // escape: shown as a glyph cell, never sent as a control
    setSlotByte(roster, 0, NAME_OFFSET + 1, 0);
    writeFileBytes(folder / "roster.dat", roster);
    choose({"1"});
    const Screen& list = terminal.snapshots.at(0);
    // After the last N comes a blank cell, not a zero byte, because the name has none to draw.
    EXPECT_EQ(rowBytes(list, 2).substr(0, 4 + NAME_ROOM + 1), "2.  " + std::string(NAME_ROOM, 'N') + " ");
    EXPECT_EQ(rowText(list, 3), "3.  Baker");
    EXPECT_EQ(cellAt(list, 5, 1).byte, 27);
}

TEST_F(PilotList, ARosterEndingBeforeTheSixthSlotIsTheEndOfFileFailure) {
    // Five whole slots remain. Choosing pilot 1, whose slot is present, still fails, because the
    // list needs all six names.
    writeFileBytes(folder / "roster.dat", roster.substr(0, 5 * SLOT_SIZE));
    EXPECT_EQ(failureCode([&] { choose({"1"}); }), READ_PAST_END);
}

TEST(PilotListEscape, EscAtWhichPilotOrAtTheReportPathGoesBackToTheMainMenuWritingNothing) {
    const std::string esc(ESCAPE_LINE);
    const std::vector<std::vector<std::string>> runs = {
        {"a", esc},           {"b", esc}, {"c", esc}, {"a", "9", "x", esc},  // after wrong answers too
        {"c", "2", "d", esc},                                                // the report's path
    };
    for (const std::vector<std::string>& keys : runs) {
        SCOPED_TRACE(testing::PrintToString(keys));
        ScriptedSession session;
        const std::string roster = noiseRoster(31);
        writeFileBytes(session.folder / "roster.dat", roster);
        session.terminal.lines.assign(keys.begin(), keys.end());
        // The q follows the Esc and ends the program from the main menu; without it the run would
        // have no answer left there.
        session.type({"q"});
        ASSERT_EQ(session.run(), 0);
        EXPECT_EQ(screenRows(session.afterTyping(keys.size())), MAIN_MENU_ROWS);
        EXPECT_EQ(readFileBytes(session.folder / "roster.dat"), roster);
        EXPECT_EQ(namesIn(session.folder.dir), (std::set<std::string>{"roster.dat", "vnokwing.dat"}));
        EXPECT_TRUE(session.program.writesDone.empty());
    }
}
