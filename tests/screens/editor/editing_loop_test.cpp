/*
 * Feeds scripted answers to the edit menu and to the editing loop, then compares the screens shown
 * at each read, the bytes left in roster.dat and the returned outcome. The menu tests call
 * readEditChoice on a bare Keyboard; the loop tests go through the main menu with runEditing,
 * except the last, which loads the slot and calls runEditingLoop itself. Edits stay in memory
 * until E is confirmed with Y.
 */
#include <gtest/gtest.h>

#include "base/interruption.h"
#include "screens/editor/editing_loop.h"
#include "screens/editor/editor_fixture.h"
#include "screens/pilot_list.h"
#include "support/keyboard.h"

using namespace varnok;

namespace {
// Loads in these tests never wait for another program.
NoInterrupts noInterrupts;
}  // namespace

namespace {

const std::string WRONG_SELECTION = "Please type in a valid selection.            ";

}  // namespace

TEST(EditMenu, AcceptsItsNineteenLettersInEitherCaseAndReturnsThemAsTyped) {
    for (char letter : std::string("ABCDEFGHILMNOPQRSTWabcdefghilmnopqrstw")) {
        // The text after the letter shows that only the first character of the line counts.
        Keyboard keyboard{std::string(1, letter) + "rest"};
        EXPECT_EQ(readEditChoice(keyboard.console), letter);
        // One snapshot is taken per read, so a single one means the letter was accepted without
        // asking again.
        EXPECT_EQ(keyboard.terminal.snapshots.size(), 1u) << letter;
    }
}

TEST(EditMenu, RefusesEveryOtherAnswerOnTheSameTwoRows) {
    // A blank in front of a valid letter is not skipped, so " a" is refused like an empty line.
    for (std::string wrong : {"J", "k", "U", "v", "X", "y", "Z", "1", " a", "", "?"}) {
        Keyboard keyboard{wrong, wrong, "d"};
        EXPECT_EQ(readEditChoice(keyboard.console), 'd');
        ASSERT_EQ(keyboard.terminal.snapshots.size(), 3u);
        // Snapshot 0 precedes the first answer; 1 and 2 follow the two refusals and must look
        // alike, so a repeated error does not move down the screen.
        for (std::size_t n : {1u, 2u}) {
            const Screen& screen = keyboard.terminal.snapshots[n];
            EXPECT_EQ(rowText(screen, 20), "Please type in a valid selection.") << wrong;
            EXPECT_EQ(coloursAt(screen, 1, 20, 33), std::string(33, 'L'));
            EXPECT_EQ(rowText(screen, 21), "--->") << wrong;
            EXPECT_EQ(rowText(screen, 22), "");
            EXPECT_EQ(screen.column, 6);
            EXPECT_EQ(screen.row, 21);
            EXPECT_EQ(screen.colour, VALUE_COLOUR);
        }
    }
}

TEST(EditMenu, ThePaddedArrowBlanksOnlyColumnsFiveToEight) {
    Keyboard keyboard{"xyzzy123", "q"};
    EXPECT_EQ(readEditChoice(keyboard.console), 'q');
    const Screen& screen = keyboard.terminal.snapshots.at(1);
    EXPECT_EQ(rowBytes(screen, 20).substr(0, 45), WRONG_SELECTION);
    // The answer was echoed in columns 6 to 13. The four blanks after the arrow cover columns 5 to
    // 8, which wipes its first three characters, xyz, and leaves zy123 from column 9 on.
    EXPECT_EQ(rowText(screen, 21), "--->    zy123");
    EXPECT_EQ(coloursAt(screen, 1, 21, 13), "LLLLLLLLVVVVV");
}

TEST_F(EditorTest, DRedrawsThePilotScreenAndQLeavesWithoutWriting) {
    runEditing({"R", "1", "d", "q"});
    // The rank editor's choice is in memory only: shown on both pilot screens after it.
    EXPECT_EQ(rowText(afterTyping(2), 1), "Name/Rank : WOC  Smith");
    EXPECT_EQ(screenRows(afterTyping(3)), screenRows(afterTyping(2)));
    EXPECT_EQ(screenRows(afterTyping(4)), screenRows(read(MAIN_MENU_READ)));
    EXPECT_EQ(savedRoster(), roster);
}

TEST_F(EditorTest, EWithNKeepsTheChangesInMemoryAndWritesNothing) {
    runEditing({"r", "1", "e", "n", "q"});
    EXPECT_EQ(rowText(afterTyping(3), 15), "    Are you sure you want to change this pilot record?");
    EXPECT_EQ(rowText(afterTyping(4), 1), "Name/Rank : WOC  Smith");
    EXPECT_EQ(rowText(afterTyping(4), 20), "What information do you wish to change?");
    EXPECT_EQ(savedRoster(), roster);
}

TEST_F(EditorTest, EWithYWritesTheSlotAndASecondLoopInTheSameRunWorksAlike) {
    runEditing({"r", "1", "e", "y", "a", "2", "r", "12", "e", "Y"});
    EXPECT_EQ(screenRows(afterTyping(4)), screenRows(read(MAIN_MENU_READ)));
    // The second loop shows the pilot as saved and edits it as the first did.
    EXPECT_EQ(rowText(afterTyping(6), 1), "Name/Rank : WOC  Smith");
    EXPECT_EQ(rowText(afterTyping(6), 20), "What information do you wish to change?");
    EXPECT_EQ(rowText(afterTyping(8), 1), "Name/Rank : BG   Smith");
    EXPECT_EQ(screenRows(afterTyping(10)), screenRows(read(MAIN_MENU_READ)));
    // Menu numbers count from 1 and rank bytes from 0: the 12 typed in the second loop is stored
    // as 11, over the 0 saved by the first.
    EXPECT_EQ(savedRoster(), rosterWith({{RANK_OFFSET, 11}}));
}

TEST_F(EditorTest, APreviousLoopEndedWithQDoesNotEndTheNextOne) {
    runEditing({"q", "a", "2", "p", "9", "e", "y"});
    EXPECT_EQ(rowText(afterTyping(3), 20), "What information do you wish to change?");
    EXPECT_EQ(rowText(afterTyping(4), 1), "Old number of phoenix : 3");
    // The phoenix byte holds 256 minus the count, so 9 is saved as 247, just as the fixture's 253
    // is shown as 3.
    EXPECT_EQ(savedRoster(), rosterWith({{PHOENIX_OFFSET, 256 - 9}}));
}

TEST_F(EditorTest, TheLoopReturnsDiscardedOnQAndSavedOnlyAfterAConfirmedSave) {
    struct Case {
        std::vector<std::string> lines;
        PilotOutcome outcome;
    };
    const Case cases[] = {
        {{"q"}, PilotOutcome::discarded},
        {{"R", "1", "q"}, PilotOutcome::discarded},
        {{"R", "1", "e", "n", "d", "Q"}, PilotOutcome::discarded},
        {{"R", "1", "e", "n", "e", "y"}, PilotOutcome::saved},
    };
    for (const Case& c : cases) {
        // A saved case changes the file, so each case starts from a fresh copy.
        writeFileBytes(session.folder / "roster.dat", roster);
        LoadedPilot loaded = loadSlot(session.program.folder, EDITED_SLOT, noInterrupts);
        session.terminal.lines.assign(c.lines.begin(), c.lines.end());
        EXPECT_EQ(runEditingLoop(session.program, loaded), c.outcome) << c.lines.size();
        EXPECT_TRUE(session.terminal.lines.empty());
        EXPECT_EQ(savedRoster(), c.outcome == PilotOutcome::saved ? rosterWith({{RANK_OFFSET, 0}}) : roster);
    }
}
