// The real program in a pseudo-terminal, editing a pilot and saving it.
#include <gtest/gtest.h>

#include "e2e/pty_answer.h"
#include "e2e/pty_session.h"
#include "screens/editor/editor_fixture.h"

using namespace varnok;

namespace {

// Indexes in the terminal's 16 colours, where the bright form of a colour is 8 higher: blue is 4,
// bright blue 12.
constexpr int RED = 1;
constexpr int BRIGHT_BLUE = 12;

}  // namespace

TEST(EditorTerminalRun, ChangesTheRankToCptAndSavesOnlyTheRankByte) {
    TempFolder folder;
    std::string roster = editorRoster();
    // Rank bytes count from 0 and the menu from 1: byte 2 is WO2, which the menu lists as 3.
    // Typing 8 for CPT therefore stores 7.
    setSlotByte(roster, EDITED_SLOT, RANK_OFFSET, 2);
    writeFileBytes(folder / "roster.dat", roster);

    PtySession session(folder.dir);
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    answer(session, "a", "Which pilot do you want to edit?");
    EXPECT_EQ(session.rowText(2), "2.  Smith");
    answer(session, "2", "What information do you wish to change?");
    EXPECT_EQ(session.rowText(1), "Name/Rank : WO2  Smith");
    // Positions are column, then row, both from 1. The red cells are the N and the R of
    // "Name/Rank"; the letter after the N and the pilot's name at column 18 are bright blue.
    EXPECT_EQ(session.colourAt(1, 1).index, RED);
    EXPECT_EQ(session.colourAt(2, 1).index, BRIGHT_BLUE);
    EXPECT_EQ(session.colourAt(6, 1).index, RED);
    EXPECT_EQ(session.colourAt(18, 1).index, BRIGHT_BLUE);

    answer(session, "r", "Old rank: WO2");
    EXPECT_EQ(session.rowText(2), " 1 WOC   2 WO1   3 WO2   4 WO3   5 WO4   6 2LT");
    EXPECT_EQ(session.cursorColumn(), 11);
    EXPECT_EQ(session.cursorRow(), 6);
    answer(session, "8", "Name/Rank : CPT  Smith");
    EXPECT_EQ(session.textAt(18, 1, 5), "Smith");
    EXPECT_EQ(readFileBytes(folder / "roster.dat"), roster);  // nothing written before the save

    answer(session, "e", "Are you sure you want to change this pilot record?");
    EXPECT_EQ(session.rowText(16), "    -->");
    answer(session, "y", "Q. quit.");
    // Quitting brings up no further text to wait for, so the key is sent directly and the end of
    // the program is awaited instead.
    session.send(std::string("q") + keys::ENTER);
    EXPECT_EQ(session.waitForExit(), 0);

    std::string expected = roster;
    // The whole file is compared, so a save that touched any byte besides the rank would fail
    // here.
    setSlotByte(expected, EDITED_SLOT, RANK_OFFSET, 7);
    EXPECT_EQ(readFileBytes(folder / "roster.dat"), expected);
}

TEST(EditorTerminalRun, EscLeavesANumberEditorWithTheOldValueAndDoesNothingAtAMenu) {
    TempFolder folder;
    const std::string roster = editorRoster();
    writeFileBytes(folder / "roster.dat", roster);

    PtySession session(folder.dir);
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    // The arrow under the menu may still be on its way.
    session.settle();
    const std::string mainMenu = session.screenText();
    session.send("\x1b");
    // Nothing should appear, so there is no text to wait for. The longer pause gives a late
    // reaction to Esc time to show before the screens are compared.
    session.settle(std::chrono::milliseconds{300});
    EXPECT_EQ(session.screenText(), mainMenu);

    answer(session, "a", "Which pilot do you want to edit?");
    answer(session, "2", "What information do you wish to change?");
    answer(session, "t", "Old total mission score: 123");
    // The digits are typed without Enter, so Esc must drop them and leave the score at 123.
    session.send("999");
    session.send("\x1b");
    ASSERT_TRUE(session.waitForText("What information do you wish to change?")) << session.screenText();
    session.settle();
    EXPECT_EQ(session.textAt(30, 12, 16), "Total score: 123");

    // Saving after the abandoned edit shows that the 999 did not reach the record either: the file
    // must come out byte for byte as it went in.
    answer(session, "e", "Are you sure you want to change this pilot record?");
    answer(session, "y", "Q. quit.");
    session.send(std::string("q") + keys::ENTER);
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_EQ(readFileBytes(folder / "roster.dat"), roster);
}

TEST(EditorTerminalRun, EscAtWhichPilotAndAtTheReportPathGoesBackToTheMainMenu) {
    TempFolder folder;
    const std::string roster = editorRoster();
    writeFileBytes(folder / "roster.dat", roster);

    PtySession session(folder.dir);
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    for (const char* letter : {"a", "b", "c"}) {
        answer(session, letter, "Which pilot do you want to edit?");
        // A selection already begun must be dropped along with the question, for each of the three
        // menu entries that ask for a pilot.
        session.send("9\x1b");
        ASSERT_TRUE(session.waitForText("Q. quit.")) << letter << session.screenText();
        session.settle();
        // A bare arrow shows that the 9 was not carried over into the main menu's input.
        EXPECT_EQ(session.rowText(11), "-->") << letter;
    }
    answer(session, "c", "Which pilot do you want to edit?");
    answer(session, "2", "or to printer?");
    answer(session, "d", "Please type in a path and name for the output file.");
    // The path is complete but not entered, so no report may be written.
    session.send("record.txt\x1b");
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    session.send(std::string("q") + keys::ENTER);
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_EQ(readFileBytes(folder / "roster.dat"), roster);
    // The test itself wrote only roster.dat; the program made vnokwing.dat. There must be no
    // record.txt.
    EXPECT_EQ(namesIn(folder.dir), (std::set<std::string>{"roster.dat", "vnokwing.dat"}));
}

TEST(EditorTerminalRun, TheOverwriteQuestionShowsWhatAnotherProgramChangedAlsoOnTwentyFourRows) {
    for (int rows : {25, 24}) {
        TempFolder folder;
        const std::string roster = editorRoster();
        writeFileBytes(folder / "roster.dat", roster);
        PtySession session(folder.dir, {.rows = rows});
        ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
        answer(session, "a", "Which pilot do you want to edit?");
        answer(session, "2", "What information do you wish to change?");
        // The other program changes the rank and all eight medals: nine lines, of which seven fit.
        std::string changed = roster;
        // Rank byte 8 is MAJ, where the loaded pilot is a CPT. Each medal count becomes 3, which
        // none of the loaded counts is, so that every one of them is a change.
        setSlotByte(changed, EDITED_SLOT, RANK_OFFSET, 8);
        for (int medal = 0; medal < 8; ++medal)
            setSlotByte(changed, EDITED_SLOT, MEDALS_OFFSET + medal, 3);
        // The write has to come after the pilot was loaded and before the save, since the question
        // appears only when the file differs from what was loaded.
        writeFileBytes(folder / "roster.dat", changed);
        answer(session, "e", "Are you sure you want to change this pilot record?");
        answer(session, "y", "Do you want to overwrite it with this pilot record?");
        // A terminal of 24 rows leaves out the blank first row: the whole list stays in sight.
        const int top = 25 - rows;
        std::vector<std::string> shown;
        // Twelve rows are read either way: 14 to 25 on a terminal of 25 rows, where top is 0, and
        // 13 to 24 on one of 24, where top is 1.
        for (int row = 14 - top; row <= rows; ++row)
            shown.push_back(session.rowText(row));
        // The arrows lead from the value loaded to the value now on disk. Seven changes are listed
        // and the last line counts the rest: 9 - 7 = 2.
        const std::vector<std::string> expected = {
            "    roster.dat was changed by another program since this pilot was loaded.",
            "    Do you want to overwrite it with this pilot record?",
            "    -->",
            "",
            "    rank: \"CPT\" -> \"MAJ\"",
            "    medals.CMOH: 5 -> 3",
            "    medals.DFC: 0 -> 3",
            "    medals.SS: 12 -> 3",
            "    medals.BSV: 255 -> 3",
            "    medals.ACV: 1 -> 3",
            "    medals.ACM: 10 -> 3",
            "    and 2 more",
        };
        EXPECT_EQ(shown, expected) << rows << session.screenText();
        // The cursor waits on the row of the arrow, the third of those read: 16, or 15 on the
        // shorter terminal.
        EXPECT_EQ(session.cursorRow(), 16 - top) << rows;
        // Answering no goes back to the editor with nothing written, so the file must keep what
        // the other program put there.
        answer(session, "n", "What information do you wish to change?");
        answer(session, "q", "Q. quit.");
        session.send(std::string("q") + keys::ENTER);
        EXPECT_EQ(session.waitForExit(), 0);
        EXPECT_EQ(readFileBytes(folder / "roster.dat"), changed);
    }
}

TEST(EditorTerminalRun, AnEscapeSequenceTheTerminalDescriptionLacksIsDroppedWholeAndEscAloneStillLeaves) {
    // An xterm's description names the arrows "ESC O D" and so on; these sequences it lacks.
    const char* const sequences[] = {"\x1b[D", "\x1b[1;5H", "\x1b[200~", "\x1bOz"};
    for (const char* sequence : sequences) {
        TempFolder folder;
        writeFileBytes(folder / "roster.dat", editorRoster());
        PtySession session(folder.dir, {.terminalType = "xterm"});
        ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
        answer(session, "a", "Which pilot do you want to edit?");
        answer(session, "2", "What information do you wish to change?");
        answer(session, "i", "Old number of missions : 7");
        // The 4 is awaited on the screen before the sequence goes out, and the 2 follows it. Only
        // if the whole sequence is dropped do the two digits join to 42.
        session.send("4");
        ASSERT_TRUE(session.waitForText("to be : 4")) << session.screenText();
        session.send(sequence);  // in one write, as the terminal sends a key
        session.send(std::string("2") + keys::ENTER);
        // Taken as Esc, the sequence would leave the question, and its bytes be a wrong selection.
        ASSERT_TRUE(session.waitUntil([&] {
            // Either outcome ends the wait, so a wrong one is reported at once instead of after
            // the time limit. rowHolding gives 0 when no row has the text, and the assertion below
            // then tells the two apart.
            return session.rowHolding("Number of missions:  42") != 0 ||
                   session.rowHolding("Please type in a valid selection.") != 0;
        })) << session.screenText();
        session.settle();
        ASSERT_NE(session.rowHolding("Number of missions:  42"), 0) << session.screenText();

        answer(session, "i", "Old number of missions : 42");
        // Here no byte follows the Esc, so it counts as the key itself: the 5 is dropped and the
        // 42 stays.
        session.send("5\x1b");
        ASSERT_TRUE(session.waitForText("What information do you wish to change?")) << session.screenText();
        session.settle();
        EXPECT_NE(session.rowHolding("Number of missions:  42"), 0) << session.screenText();
        session.send(keys::CTRL_C);
        // 130 is the shell's convention for a program ended by Ctrl-C: 128 plus 2, the number of
        // SIGINT.
        EXPECT_EQ(session.waitForExit(), 130);
    }
}
