// The real program in a pseudo-terminal: F1 shows the help of the question being asked.
#include <gtest/gtest.h>

#include "e2e/pty_answer.h"
#include "e2e/pty_session.h"
#include "screens/editor/editor_fixture.h"
#include "tui/help.h"

using namespace varnok;

// Opens the help in the middle of an answer, at the main menu and at the number of missions, and
// then finishes that answer. The key that closes the help must be used up by it, and the keys
// typed before must still count. The edit is left unsaved, so the roster file must end as it
// began. The second test opens the longest help on a small terminal and compares the screen before
// and after it.
TEST(HelpKeyRun, F1ShowsTheQuestionsHelpAndAnyKeyGoesBackWithTheAnswerTypedSoFar) {
    TempFolder folder;
    const std::string roster = editorRoster();
    writeFileBytes(folder / "roster.dat", roster);

    PtySession session(folder.dir);
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    session.send("a");
    session.send(keys::F1);
    ASSERT_TRUE(session.waitForText(HELP_CLOSE_TEXT)) << session.screenText();
    // The awaited text alone does not show that the other rows are drawn, so the output is let
    // settle before they are read.
    session.settle();
    EXPECT_EQ(session.rowText(1), "Help: the main menu. Type a letter, then press Enter.");
    EXPECT_EQ(session.rowText(3), " A  Choose a pilot and edit it.");
    EXPECT_EQ(session.rowText(8), "Q leaves the editor.");
    EXPECT_EQ(session.rowText(HELP_CLOSE_ROW), HELP_CLOSE_TEXT);
    // The key that closes the help is typed into nothing.
    session.send("x");
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    session.settle();
    EXPECT_EQ(session.rowText(11), "--> a");
    // The arrow, a space and the letter fill five columns, so the cursor waits in the sixth, ready
    // for more.
    EXPECT_EQ(session.cursorColumn(), 6);
    // No letter is given: the one typed before the help is the answer.
    answer(session, "", "Which pilot do you want to edit?");
    answer(session, "2", "What information do you wish to change?");

    answer(session, "i", "Old number of missions : 7");
    session.send("4");
    session.send(keys::F1);
    ASSERT_TRUE(session.waitForText(HELP_CLOSE_TEXT)) << session.screenText();
    session.settle();
    EXPECT_EQ(session.rowText(1), "Help: the number of missions");
    EXPECT_GT(session.rowHolding("A whole number from 0 to 99."), 0) << session.screenText();
    EXPECT_GT(session.rowHolding("Esc keeps the old number and goes back to the pilot screen."), 0);
    // An arrow key closes the help as well and must not move the cursor. If it did, the 2 typed
    // next would go before the 4 and give 24 instead of 42.
    session.send(keys::LEFT);
    ASSERT_TRUE(session.waitForText("What do you want the new number of missions to be : 4")) << session.screenText();
    answer(session, "2", "Number of missions:  42");

    answer(session, "q", "Q. quit.");
    session.send(std::string("q") + keys::ENTER);
    EXPECT_EQ(session.waitForExit(), 0);
    // The new number lived only in the editor, which was left without saving.
    EXPECT_EQ(readFileBytes(folder / "roster.dat"), roster);
}

TEST(HelpKeyRun, TheLongestHelpFitsATerminalOf24RowsAndTheScreenComesBackWhole) {
    TempFolder folder;
    writeFileBytes(folder / "roster.dat", editorRoster());

    PtySession session(folder.dir, {.rows = 24});
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    answer(session, "a", "Which pilot do you want to edit?");
    answer(session, "2", "What information do you wish to change?");
    session.settle();
    // Taken after the screen has settled, to be compared whole once the help is closed.
    const std::string pilotScreen = session.screenText();
    session.send(keys::F1);
    ASSERT_TRUE(session.waitForText(HELP_CLOSE_TEXT)) << session.screenText();
    session.settle();
    EXPECT_EQ(session.rowText(1), "Help: the pilot screen. Type a letter, then press Enter.");
    EXPECT_EQ(session.rowText(21), " D  Draw the pilot screen again.");
    EXPECT_EQ(session.rowText(24), HELP_CLOSE_TEXT);
    session.send("\xc3\xa9");  // one character of two bytes closes it as one key
    ASSERT_TRUE(session.waitForText("What information do you wish to change?")) << session.screenText();
    session.settle();
    // Had the second byte counted as a key of its own, it would have reached the question and
    // could show here or ring the bell.
    EXPECT_EQ(session.screenText(), pilotScreen);
    EXPECT_EQ(session.bells(), 0);

    answer(session, "q", "Q. quit.");
    session.send(std::string("q") + keys::ENTER);
    EXPECT_EQ(session.waitForExit(), 0);
}
