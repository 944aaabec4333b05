// The real program in a pseudo-terminal: what a player sees and what the shell is left with.
#include <gtest/gtest.h>

#include <utility>

#include "e2e/pty_session.h"
#include "support/main_menu_rows.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

// Terminal palette numbers the editor's colours arrive as on a 256-colour terminal.
constexpr int RED = 1;
// The bright colours are the plain ones plus 8: red 1 becomes 9 and blue 4 becomes 12. With only
// eight colours the same two arrive as 1 and 4 with bold.
constexpr int BRIGHT_RED = 9;
constexpr int BRIGHT_BLUE = 12;

// Four blanks and 39 characters, which is why its colour is checked from column 5 over 39 cells.
const char* const FAREWELL = "    Now exiting the VARNOK Roster Editor...";

// The colour index of each cell of a run, as one string of letters: R red, B bright blue,
// F bright red (farewell), D default, ? other.
std::string colourLetters(const PtySession& session, int column, int row, int length) {
    // Comparing a run as one string shows in a single failure which cells are wrong: "RBBB" is a
    // red hotkey followed by three bright blue cells.
    std::string letters;
    for (int c = column; c < column + length; ++c) {
        int index = session.colourAt(c, row).index;
        letters += index == RED              ? 'R'
                   : index == BRIGHT_BLUE    ? 'B'
                   : index == BRIGHT_RED     ? 'F'
                   : index == DEFAULT_COLOUR ? 'D'
                                             : '?';
    }
    return letters;
}

// Searches the 25 rows from the top and gives the first that contains the text, or 0 for none, so
// a caller must rule out 0 before using the result as a row.
int rowHolding(const PtySession& session, const std::string& text) {
    for (int row = 1; row <= 25; ++row)
        if (session.rowText(row).find(text) != std::string::npos)
            return row;
    return 0;
}

// The roster's bytes are kept beside the file so that a test can change them and write them again
// before it starts a session. Each test has its own fixture, so such a change stays in that test.
struct TerminalRun : ::testing::Test {
    TempFolder folder;
    std::string roster = noiseRoster(11);
    void SetUp() override { writeFileBytes(folder / "roster.dat", roster); }

    // Holds only for the untouched menu on a terminal with the bright colours: one typed letter
    // would already change row 11 and move the cursor. Call it after the output has settled, since
    // it looks once and does not wait.
    void expectMainMenu(const PtySession& session) {
        for (int row = 1; row <= static_cast<int>(MAIN_MENU_ROWS.size()); ++row)
            EXPECT_EQ(session.rowText(row), MAIN_MENU_ROWS[static_cast<std::size_t>(row - 1)]) << session.screenText();
        EXPECT_EQ(colourLetters(session, 1, 3, 64), std::string(64, 'B'));
        for (int row = 7; row <= 10; ++row)
            EXPECT_EQ(colourLetters(session, 1, row, 4), "RBBB") << row;
        EXPECT_EQ(colourLetters(session, 1, 11, 3), "BBB");
        // The arrow takes columns 1 to 3 and a blank follows, so the answer starts in column 5.
        EXPECT_EQ(session.cursorColumn(), 5);
        EXPECT_EQ(session.cursorRow(), 11);
    }
};

}  // namespace

TEST_F(TerminalRun, MainMenuRepromptAndFarewellLeaveTheShellAsItWas) {
    PtySession session(folder.dir);
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    session.settle();
    EXPECT_TRUE(session.altScreen());
    expectMainMenu(session);

    // One typed letter sends little more than the letter: unchanged cells are not drawn again.
    std::size_t before = session.bytesReceived();
    session.send("D");
    ASSERT_TRUE(session.waitUntil([&] { return session.textAt(5, 11, 1) == "D"; })) << session.screenText();
    session.settle();
    // The title on row 3 alone has 64 coloured cells, so a redraw of the whole screen could not
    // stay under 40 bytes.
    EXPECT_LT(session.bytesReceived() - before, 40u);
    EXPECT_EQ(colourLetters(session, 5, 11, 1), "R");

    session.send(keys::ENTER);
    ASSERT_TRUE(session.waitForText("Please type in a valid entry.")) << session.screenText();
    session.settle();
    EXPECT_EQ(session.rowText(11), "Please type in a valid entry.");
    // The reprompt takes over the row of the old arrow and its echo, and the new arrow moves to
    // row 12. All 29 characters of the message are red, and so is the new arrow, where the first
    // one was blue.
    EXPECT_EQ(colourLetters(session, 1, 11, 29), std::string(29, 'R'));
    EXPECT_EQ(session.rowText(12), "-->");
    EXPECT_EQ(colourLetters(session, 1, 12, 3), "RRR");
    EXPECT_EQ(session.cursorColumn(), 5);
    EXPECT_EQ(session.cursorRow(), 12);

    session.send("q\r");
    EXPECT_EQ(session.waitForExit(), 0) << session.screenText();
    EXPECT_FALSE(session.altScreen());
    // The farewell stays in the shell, in light red.
    int row = rowHolding(session, FAREWELL);
    ASSERT_NE(row, 0) << session.screenText();
    EXPECT_EQ(session.rowText(row), FAREWELL);
    EXPECT_EQ(colourLetters(session, 5, row, 39), std::string(39, 'F'));
    // Nothing of the menu may be left under the farewell, where the shell goes on.
    EXPECT_EQ(session.rowText(row + 1), "");
}

TEST_F(TerminalRun, LineEditingKeysWorkOnTheEchoAndRefuseCharactersWithoutAGlyph) {
    PtySession session(folder.dir);
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    // Compares the whole of row 11, so a character left over from a longer echo makes it fail.
    auto echoIs = [&](const std::string& text) {
        return session.waitUntil([&] { return session.rowText(11) == "--> " + text; });
    };
    session.send("yz");
    // Two steps left put the cursor before y, where x is inserted; it then stands between x and y.
    session.send(std::string(keys::LEFT) + keys::LEFT + "x");
    EXPECT_TRUE(echoIs("xyz")) << session.screenText();
    // End and w give "xyzw"; Home and Delete then take away the x, with the cursor left at the
    // start.
    session.send(std::string(keys::END) + "w" + keys::HOME + keys::DELETE);
    EXPECT_TRUE(echoIs("yzw")) << session.screenText();
    // Right passes the y and Backspace removes it, which leaves "zw" with the cursor at the start
    // again.
    session.send(std::string(keys::RIGHT) + keys::BACKSPACE);
    EXPECT_TRUE(echoIs("zw")) << session.screenText();
    // Counted before the keys are sent, so that only a bell caused by them lets the wait below
    // succeed.
    int bells = session.bells();
    session.send("\u00e9\u20ac");  // é is in code page 437, the euro sign is not
    EXPECT_TRUE(echoIs("\u00e9zw")) << session.screenText();
    EXPECT_TRUE(session.waitUntil([&] { return session.bells() > bells; })) << "no beep for the euro sign";
    session.settle();
    EXPECT_EQ(colourLetters(session, 5, 11, 3), "RRR");
    // The é went in at the start and takes one cell, so the cursor stands in 5 + 1. The refused
    // character has not moved it.
    EXPECT_EQ(session.cursorColumn(), 6);
    // Right passes the z, and Ctrl-U removes only what stands before the cursor, é and z. The w
    // behind it stays, and the cursor is back in column 5.
    session.send(std::string(keys::RIGHT) + keys::CTRL_U);
    EXPECT_TRUE(session.waitUntil([&] { return session.rowText(11) == "--> w"; })) << session.screenText();
    session.settle();
    EXPECT_EQ(session.cursorColumn(), 5);

    // A line longer than 255 characters is cut at 255; the echo wraps past column 80.
    session.send(std::string(keys::END) + keys::CTRL_U + std::string(300, 'k'));
    // Arrow, blank and 255 characters fill 259 cells. Rows 11 to 13 take 240 of them, so 19 are
    // left for row 14; without the cut it would hold 64.
    EXPECT_TRUE(session.waitUntil([&] { return session.rowText(14) == std::string(255 + 4 - 240, 'k'); }))
        << session.screenText();
    EXPECT_EQ(session.rowText(12), std::string(80, 'k'));
    session.send(keys::ENTER);
    ASSERT_TRUE(session.waitForText("Please type in a valid entry.")) << session.screenText();
    session.send("Q\r");
    EXPECT_EQ(session.waitForExit(), 0) << session.screenText();
}

TEST_F(TerminalRun, CtrlCEndsAtOnceWithStatus130AndTheTerminalRestored) {
    PtySession session(folder.dir);
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    session.send("ab");
    session.send(keys::CTRL_C);
    EXPECT_EQ(session.waitForExit(), 130) << session.screenText();
    EXPECT_FALSE(session.altScreen());
    // The menu must be gone along with the second screen, and the half-typed answer must not have
    // kept the program waiting.
    EXPECT_EQ(rowHolding(session, "Q. quit."), 0) << session.screenText();
}

TEST_F(TerminalRun, EndOfInputEndsWithReadFailure100AndNeverHangs) {
    struct Case {
        const char* name;
        void (*endInput)(PtySession&);
        bool terminalStaysOpen;
    };
    // Both ways end the input, but after a hang-up there is no terminal left to show anything, so
    // that case checks the exit status only.
    const Case cases[] = {
        {"Ctrl-D on an empty line", [](PtySession& s) { s.send(keys::CTRL_D); }, true},
        {"hang-up", [](PtySession& s) { s.hangUp(); }, false},
    };
    for (const Case& c : cases) {
        PtySession session(folder.dir);
        ASSERT_TRUE(session.waitForText("Q. quit.")) << c.name << session.screenText();
        c.endInput(session);
        EXPECT_EQ(session.waitForExit(), 100) << c.name;
        if (!c.terminalStaysOpen)
            continue;
        // The failure line is what the shell is left with.
        EXPECT_FALSE(session.altScreen());
        EXPECT_NE(rowHolding(session, "Runtime error 100: keyboard input ended"), 0) << session.screenText();
        EXPECT_EQ(rowHolding(session, "Q. quit."), 0) << session.screenText();
    }
}

TEST_F(TerminalRun, CtrlDInsideALineIsNoEndOfInput) {
    PtySession session(folder.dir);
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    session.send(std::string("q") + keys::CTRL_D);
    session.settle();
    // No status within 300 milliseconds means that the program still runs. The Enter that follows
    // must then give a plain q and status 0, so Ctrl-D has added nothing to the answer either.
    EXPECT_EQ(session.waitForExit(std::chrono::milliseconds{300}), std::nullopt);
    session.send(keys::ENTER);
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_NE(rowHolding(session, FAREWELL), 0) << session.screenText();
}

TEST_F(TerminalRun, ControlBytesInAPilotNameAreShownAsGlyphsWithoutEffect) {
    // Clear the screen, go home, switch to red, ring the bell: each byte must stay a glyph, also
    // when the player's locale is no UTF-8 one (ASCII has no such glyphs: '?' stands for them).
    setPilotName(roster, 0, "\x1b[2J\x1b[H\x1b[31mX\x07");
    writeFileBytes(folder / "roster.dat", roster);
    // Each control byte takes exactly one cell in both locales: 0x1B is shown as a left arrow and
    // 0x07 as a bullet, or both as a question mark. The printable rest of each sequence stays as
    // text.
    const std::pair<const char*, const char*> localeRows[] = {
        {"C.UTF-8", "1.  \u2190[2J\u2190[H\u2190[31mX\u2022"},
        {"C", "1.  ?[2J?[H?[31mX?"},
    };
    for (const auto& [locale, firstRow] : localeRows) {
        PtySession session(folder.dir, {.locale = locale});
        ASSERT_TRUE(session.waitForText("Q. quit.")) << locale << session.screenText();
        int bells = session.bells();
        session.send("a\r");
        ASSERT_TRUE(session.waitForText("Which pilot do you want to edit?")) << locale << session.screenText();
        session.settle();
        EXPECT_EQ(session.rowText(1), firstRow) << locale << session.screenText();
        EXPECT_EQ(colourLetters(session, 1, 1, 2), "RB");
        // The name has 4 + 3 + 5 + 1 + 1 = 14 characters: the clear, home and red sequences, X and
        // the bell. They start in column 5 and are all bright blue; had the red sequence worked,
        // the X would not be.
        EXPECT_EQ(colourLetters(session, 5, 1, 14), std::string(14, 'B'));
        // The other five pilots must still stand on their own rows, which they would not if the
        // clear or home sequence had taken effect.
        for (int row = 2; row <= 6; ++row)
            EXPECT_EQ(session.textAt(1, row, 4), std::to_string(row) + ".  ") << session.screenText();
        EXPECT_EQ(session.rowText(8), "Which pilot do you want to edit?");
        EXPECT_EQ(session.bells(), bells);
        session.send(keys::CTRL_C);
        EXPECT_EQ(session.waitForExit(), 130);
    }
}

TEST_F(TerminalRun, ATinyTerminalIsAskedToGrowAndTheMenuComesOnResize) {
    PtySession session(folder.dir, {.columns = 40, .rows = 10});
    ASSERT_TRUE(session.waitForText("The terminal is 40 x 10.")) << session.screenText();
    session.send("q\r");  // typed while too small: not taken
    session.settle();
    // Had the q been taken, the program would have ended here. The menu check after the resize
    // also finds the answer empty, so the q was not kept for later.
    EXPECT_FALSE(session.childEnded());
    session.resize(80, 25);
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    session.settle();
    expectMainMenu(session);
    session.send("q\r");
    EXPECT_EQ(session.waitForExit(), 0) << session.screenText();
}

TEST_F(TerminalRun, AnEightColourTerminalGetsBoldForTheBrightColours) {
    PtySession session(folder.dir, {.terminalType = "xterm"});
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    session.settle();
    EXPECT_EQ(session.colourAt(1, 7), (CellColour{1, false}));  // hotkey: red
    // Bold is what tells bright from plain here: the hotkey and the farewell are both colour 1,
    // and only the farewell is bold.
    EXPECT_EQ(session.colourAt(2, 7), (CellColour{4, true}));   // label: blue, bold
    session.send("q\r");
    EXPECT_EQ(session.waitForExit(), 0);
    int row = rowHolding(session, FAREWELL);
    ASSERT_NE(row, 0) << session.screenText();
    EXPECT_EQ(session.colourAt(5, row), (CellColour{1, true}));  // farewell: red, bold
}

TEST_F(TerminalRun, ATerminalTypeCursesDoesNotKnowGetsLineModeWithALineSayingWhy) {
    // An empty TERM gets a reason of its own, since there is no name to put between the quotes.
    const std::pair<std::string, std::string> types[] = {
        {"varnok-no-such-terminal",
         "varnok-roster: the terminal \"varnok-no-such-terminal\" is unknown; using line mode"},
        {"", "varnok-roster: TERM is not set; using line mode"},
    };
    for (const auto& [type, why] : types) {
        PtySession session(folder.dir, {.terminalType = type});
        ASSERT_TRUE(session.waitForText(std::string(80, '-'))) << type << session.screenText();
        EXPECT_FALSE(session.altScreen());
        // The first thing the program sends.
        EXPECT_TRUE(session.output().starts_with(why + "\r\n")) << session.output().substr(0, 100);
        EXPECT_NE(rowHolding(session, "Q. quit."), 0) << session.screenText();
        session.send("q\r");
        EXPECT_EQ(session.waitForExit(), 0);
        EXPECT_NE(rowHolding(session, FAREWELL), 0) << session.screenText();
    }
}

TEST_F(TerminalRun, AnEchoOnTheBottomRowScrollsTheScreenAsTheAnswerWill) {
    PtySession session(folder.dir);
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    session.send("a\r");
    // Each wrong pilot number adds two rows: after eight the arrow stands on row 25.
    for (int wrong = 0; wrong < 8; ++wrong)
        session.send("9\r");
    // The arrow of this prompt has four characters and a blank, so its answers start in column 6.
    ASSERT_TRUE(session.waitUntil([&] { return session.rowText(25) == "--->"; })) << session.screenText();
    session.send(std::string(100, 'k'));
    // Row 25 has room for 75 characters after the arrow. The other 25 need a row below the last
    // one, so the screen moves up by one while the answer is still being typed.
    ASSERT_TRUE(session.waitUntil([&] { return session.rowText(25) == std::string(25, 'k'); })) << session.screenText();
    session.settle();
    EXPECT_EQ(session.rowText(24), "---> " + std::string(75, 'k'));
    EXPECT_EQ(session.rowText(23), "Please select again with a number between 1 and 6.");
    EXPECT_EQ(session.cursorColumn(), 26);
    EXPECT_EQ(session.cursorRow(), 25);
    session.send(keys::HOME);
    // The start of the answer has moved to row 24 with the scroll, and Home must go there and not
    // to the start of the bottom row.
    EXPECT_TRUE(session.waitUntil([&] { return session.cursorRow() == 24 && session.cursorColumn() == 6; }));

    session.send(keys::ENTER);
    ASSERT_TRUE(session.waitUntil([&] { return session.rowText(25) == "--->"; })) << session.screenText();
    session.settle();
    // The message and the new arrow need two more rows, so the answer moves from rows 24 and 25 to
    // 22 and 23. It stays whole: the scroll made by the echo is not made a second time.
    EXPECT_EQ(session.rowText(22), "---> " + std::string(75, 'k'));
    EXPECT_EQ(session.rowText(23), std::string(25, 'k'));
    EXPECT_EQ(session.rowText(24), "Please select again with a number between 1 and 6.");
    session.send(keys::CTRL_C);
    EXPECT_EQ(session.waitForExit(), 130);
}
