// The real program on terminals other than a roomy colour one: a row short, too small, without
// cursor addressing, without colour; and the screen drawn again on request.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "e2e/pty_session.h"
#include "support/main_menu_rows.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

// The four leading blanks belong to the text: rows are compared with it whole, and its first
// letter stands in column 5, the cell whose colour is looked at after the program has ended.
const char* const FAREWELL = "    Now exiting the VARNOK Roster Editor...";

// Whether the program set any foreground or background colour (SGR 30-49, 90-107).
bool sendsColourCodes(const std::string& output) {
    // Reads the raw output and not the finished screen, so a colour that was set and then undone
    // or overdrawn is found as well.
    for (std::size_t start = output.find("\x1b["); start != std::string::npos;
         start = output.find("\x1b[", start + 1)) {
        // The byte after the digits and separators tells the kind of sequence, and only m sets
        // attributes. Without this check the cursor move ESC[35;5H would count as colour 35. A
        // sequence cut off by the end of the output is passed over.
        std::size_t end = output.find_first_not_of("0123456789;:", start + 2);
        if (end == std::string::npos || output[end] != 'm')
            continue;
        std::string parameters = output.substr(start + 2, end - start - 2);
        // With <= the loop also runs once for empty parameters, as in ESC[m. For "1;31" it reads
        // 1, steps past the semicolon, reads 31 and returns true.
        for (std::size_t at = 0; at <= parameters.size();) {
            std::size_t next = parameters.find_first_of(";:", at);
            std::string number = parameters.substr(at, next == std::string::npos ? std::string::npos : next - at);
            // An empty parameter stands for 0 in these sequences, and std::stoi would throw on an
            // empty string.
            int value = number.empty() ? 0 : std::stoi(number);
            // 38 and 48, which open the longer colour forms, lie in the first range, so "38;5;9"
            // is found at its first number. 39 and 49, the return to the default colours, count
            // too: a program that uses no colour has no need of them.
            if ((value >= 30 && value <= 49) || (value >= 90 && value <= 107))
                return true;
            if (next == std::string::npos)
                break;
            at = next + 1;
        }
    }
    return false;
}

// gtest builds a new fixture for each test, so no test sees another's files. The sessions within
// one test share the folder and its roster.dat.
struct TerminalKinds : ::testing::Test {
    TempFolder folder;
    void SetUp() override { writeFileBytes(folder / "roster.dat", noiseRoster(23)); }

    // A terminal type of this test's own, built on one the system knows; the TERMINFO entry for it.
    std::string compiledTerminalType(const std::string& source) {
        // The stream is a temporary that is closed at the end of this statement, so the whole
        // source is on disk before tic opens it.
        std::ofstream(folder / "type.src") << source << "\n";
        // With -o the compiled entry goes into the test's folder and not into the user's own
        // terminal database. An entry with use=vt100 needs the vt100 entry to be installed, since
        // tic takes the rest from there.
        std::string command =
            "tic -o '" + (folder / "terminfo").string() + "' '" + (folder / "type.src").string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        // The session must get this string in its environment together with the type's name;
        // without it curses would look for the name in the system's database only.
        return "TERMINFO=" + (folder / "terminfo").string();
    }
};

// Answers typed one after the other, and where the cursor then stands on the 25-row screen.
struct Script {
    const char* name;
    std::vector<std::string> answers;
    int cursorColumn;
    int cursorRow;
    int firstShownRow;  // the screen row a 24-row terminal shows on its first row
};

// Script gives cursor rows of the 25-row screen, so the rows missing at the top are taken off:
// with one row left out, an arrow on row 25 is awaited on row 24. A failed ASSERT leaves only this
// function, and the caller goes on.
void typeScript(PtySession& session, const Script& script, int rowsLeftOut) {
    ASSERT_TRUE(session.waitForText("Q. quit.")) << script.name << session.screenText();
    for (const std::string& answer : script.answers)
        session.send(answer + keys::ENTER);
    // A wrong number brings the same message and arrow again, so text alone could not tell whether
    // the last answer has been taken. The cursor's place can, because each reprompt moves it down.
    ASSERT_TRUE(session.waitUntil([&] {
        return session.cursorRow() == script.cursorRow - rowsLeftOut && session.cursorColumn() == script.cursorColumn;
    })) << script.name
        << session.screenText();
    session.settle();
}

}  // namespace

TEST_F(TerminalKinds, ATerminalOneRowShortShowsTheTwentyFourRowsThatMatter) {
    const std::vector<std::string> wrongPilotNumbers(8, "9");
    // Opens the pilot selection with "a" and then gives the asked count of wrong numbers. The list
    // holds eight, so wrong must not exceed 8.
    auto selection = [&](std::size_t wrong) {
        std::vector<std::string> answers{"a"};
        answers.insert(answers.end(), wrongPilotNumbers.begin(), wrongPilotNumbers.begin() + static_cast<long>(wrong));
        return answers;
    };
    // The first selection arrow stands on row 9 and each wrong number moves it down two rows:
    // seven give 9 + 14 = 23, eight give 9 + 16 = 25. Only the last needs row 25, so only there
    // the short terminal drops row 1 and firstShownRow is 2.
    const Script scripts[] = {
        {.name = "main menu: row 25 blank", .answers = {}, .cursorColumn = 5, .cursorRow = 11, .firstShownRow = 1},
        {.name = "pilot screen", .answers = {"a", "2"}, .cursorColumn = 6, .cursorRow = 21, .firstShownRow = 1},
        {.name = "pilot selection asked again down to row 25",
         .answers = selection(8),
         .cursorColumn = 6,
         .cursorRow = 25,
         .firstShownRow = 2},
        {.name = "pilot selection one row above it",
         .answers = selection(7),
         .cursorColumn = 6,
         .cursorRow = 23,
         .firstShownRow = 1},
    };
    // The expected screen is not written out: a full terminal gets the same answers on the same
    // folder, and the short one must show 24 of its rows, text and colours alike.
    for (const Script& script : scripts) {
        PtySession full(folder.dir);
        PtySession short_(folder.dir, {.rows = 24});
        typeScript(full, script, 0);
        typeScript(short_, script, script.firstShownRow - 1);
        for (int row = 1; row <= 24; ++row) {
            // With firstShownRow 2, rows 1 to 24 here are compared with rows 2 to 25 of the full
            // screen; with 1 they are the same rows.
            int screenRow = row + script.firstShownRow - 1;
            EXPECT_EQ(short_.rowText(row), full.rowText(screenRow))
                << script.name << " row " << row << short_.screenText();
            // ASSERT stops at the first wrong cell; a shifted screen would otherwise report up to
            // 24 x 80 = 1920 of them.
            for (int column = 1; column <= 80; ++column)
                ASSERT_EQ(short_.colourAt(column, row), full.colourAt(column, screenRow))
                    << script.name << " column " << column << " row " << row;
        }
        // 130 is 128 plus 2, the number of SIGINT: the status shells give a program ended by
        // Ctrl-C.
        short_.send(keys::CTRL_C);
        EXPECT_EQ(short_.waitForExit(), 130) << script.name;
    }
}

TEST_F(TerminalKinds, AtEightyByTwentyFourTheMenuWorksAndTheFarewellStaysInTheShell) {
    PtySession session(folder.dir, {.rows = 24});
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    session.send("x\r");
    ASSERT_TRUE(session.waitForText("Please type in a valid entry.")) << session.screenText();
    session.send("q\r");
    EXPECT_EQ(session.waitForExit(), 0) << session.screenText();
    EXPECT_FALSE(session.altScreen());
    // Rows count from 1, so 0 means that the text is on no row; it must be ruled out before row is
    // used.
    int row = session.rowHolding(FAREWELL);
    ASSERT_NE(row, 0) << session.screenText();
    EXPECT_EQ(session.rowText(row), FAREWELL);
}

TEST_F(TerminalKinds, ASmallerTerminalIsAskedToGrowAndToldHowToLeaveInWholeWords) {
    // The first two sizes miss the limit of 80 x 24 by one column or one row. The message has 83
    // characters at these sizes, so it has to wrap in each case; at 20 columns it needs at least
    // five rows.
    for (auto [columns, rows] : {std::pair{79, 24}, std::pair{80, 23}, std::pair{40, 10}, std::pair{20, 10}}) {
        PtySession session(folder.dir, {.columns = columns, .rows = rows});
        const std::string expected = "The terminal is " + std::to_string(columns) + " x " + std::to_string(rows) +
                                     ". Please make it at least 80 x 24, or press Ctrl-C to leave.";
        // The rows joined by one blank give the message: no word is cut at the window's edge.
        ASSERT_TRUE(session.waitUntil([&] {
            std::string shown = session.rowText(1);
            // The first blank row ends the message, so it must start on row 1 and have no gap. A
            // word split over two rows would come out with a blank inside and the comparison would
            // fail.
            for (int row = 2; !session.rowText(row).empty(); ++row)
                shown += " " + session.rowText(row);
            return shown == expected;
        })) << columns
            << " x " << rows << "\n"
            << session.screenText();
        session.send(keys::CTRL_C);
        EXPECT_EQ(session.waitForExit(), 130);
        EXPECT_FALSE(session.altScreen());
    }
}

TEST_F(TerminalKinds, ATerminalThatCannotPlaceTheCursorGetsPlainLineModeAfterALineSayingWhy) {
    // Both kinds of failure lead to the same fallback: dumb is a type the system knows, and in the
    // compiled one cup@ cancels the cursor addressing that use=vt100 brings in.
    const std::vector<std::pair<std::string, bool>> types = {{"dumb", false}, {"varnok-no-cup", true}};
    for (const auto& [type, compiled] : types) {
        std::vector<std::string> environment;
        if (compiled)
            environment.push_back(
                compiledTerminalType("varnok-no-cup|vt100 without cursor addressing, use=vt100, cup@,"));
        // Sixty rows leave room for the reason, the menu and the farewell without scrolling, so
        // the row numbers below hold.
        PtySession session(folder.dir, {.rows = 60, .terminalType = type, .environment = environment});
        // The line of dashes comes after the menu, so once it is shown the rows above it are
        // complete.
        ASSERT_TRUE(session.waitForText(std::string(80, '-'))) << type << session.screenText();
        // The first thing the program sends, then the screen as line mode prints it.
        const std::string why = "varnok-roster: the terminal \"" + type + "\" cannot place the cursor; using line mode";
        EXPECT_TRUE(session.output().starts_with(why + "\r\n")) << session.output().substr(0, 100);
        // Rounds up to whole rows. For dumb the reason has 75 characters, (75 + 79) / 80 = 1 row;
        // for varnok-no-cup it has 84 and takes 2, which moves the menu down one more.
        const int whyRows = static_cast<int>(why.size() + 79) / 80;
        for (int row = 1; row <= static_cast<int>(MAIN_MENU_ROWS.size()); ++row)
            EXPECT_EQ(session.rowText(whyRows + row), MAIN_MENU_ROWS[static_cast<std::size_t>(row - 1)])
                << type << session.screenText();
        EXPECT_EQ(session.rowText(whyRows + 26), std::string(80, '-')) << type;
        session.send("q\r");
        EXPECT_EQ(session.waitForExit(), 0) << type;
        EXPECT_NE(session.rowHolding(FAREWELL), 0) << type << session.screenText();
        EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << type << ": an escape sequence was sent";
    }
}

TEST_F(TerminalKinds, WithoutColourTheValueColourIsUnderlinedOrBold) {
    struct Case {
        const char* name;
        std::string terminalType;
        std::vector<std::string> environment;
        bool underline;  // else bold
    };
    // The first case has no colour because of its type, the second because of NO_COLOR although
    // the type has colour. The third also loses underline through smul@ and rmul@, which leaves
    // bold as the only way to mark a value.
    std::vector<Case> cases = {
        {.name = "vt100", .terminalType = "vt100", .environment = {}, .underline = true},
        {.name = "NO_COLOR", .terminalType = "xterm-256color", .environment = {"NO_COLOR=1"}, .underline = true},
        {.name = "no underline",
         .terminalType = "varnok-no-smul",
         .environment = {compiledTerminalType("varnok-no-smul|vt100 without underline, use=vt100, smul@, rmul@,")},
         .underline = false},
    };
    for (const Case& c : cases) {
        PtySession session(folder.dir, {.terminalType = c.terminalType, .environment = c.environment});
        ASSERT_TRUE(session.waitForText("Q. quit.")) << c.name << session.screenText();
        // Sent without Enter, so the letter stays in the echo on row 11, where its marking can be
        // checked.
        session.send("d");
        ASSERT_TRUE(session.waitUntil([&] { return session.textAt(5, 11, 1) == "d"; })) << c.name;
        session.settle();
        // The hotkeys A, B, C, Q and the typed d stand out; labels, the arrow and blanks do not.
        for (auto [column, row, marked] :
             {std::tuple{1, 7, true}, std::tuple{1, 10, true}, std::tuple{5, 11, true}, std::tuple{2, 7, false},
              std::tuple{1, 11, false}, std::tuple{6, 11, false}}) {
            // The colour must be the default in each case; only the attribute differs. The hotkey
            // in column 1 of row 7 is expected underlined and not bold on vt100, and bold and not
            // underlined without smul.
            EXPECT_EQ(session.colourAt(column, row), (CellColour{DEFAULT_COLOUR, marked && !c.underline}))
                << c.name << " column " << column << " row " << row;
            EXPECT_EQ(session.underlinedAt(column, row), marked && c.underline)
                << c.name << " column " << column << " row " << row;
        }
        // The d must go first, or the answer would be "dq" and not q.
        session.send(std::string(keys::BACKSPACE) + "q\r");
        EXPECT_EQ(session.waitForExit(), 0) << c.name;
        // The farewell the shell is left with stands right above its cursor, once, also on a vt100,
        // which has no second screen to take away what curses drew.
        int row = session.cursorRow() - 1;
        EXPECT_EQ(session.rowText(row), FAREWELL) << c.name << session.screenText();
        // Finding the row is not enough here: a copy drawn by curses and another printed after it
        // would both remain on a terminal without a second screen.
        EXPECT_EQ(countOf(session.screenText(), FAREWELL), 1u) << c.name << session.screenText();
        EXPECT_EQ(session.colourAt(5, row), (CellColour{DEFAULT_COLOUR, false})) << c.name;
        EXPECT_FALSE(sendsColourCodes(session.output())) << c.name;
    }
}

TEST_F(TerminalKinds, AnEmptyNoColorKeepsTheColours) {
    // NO_COLOR counts only when it has a value. Set but empty, it must act as if it were not
    // there, so the hotkey is red and not underlined.
    PtySession session(folder.dir, {.environment = {"NO_COLOR="}});
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    session.settle();
    EXPECT_EQ(session.colourAt(1, 7), (CellColour{1, false}));
    EXPECT_FALSE(session.underlinedAt(1, 7));
    session.send(keys::CTRL_C);
    EXPECT_EQ(session.waitForExit(), 130);
}

TEST_F(TerminalKinds, CtrlLDrawsTheWholeScreenAgainWithTheAnswerTyped) {
    PtySession session(folder.dir);
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    session.send("ab");
    ASSERT_TRUE(session.waitUntil([&] { return session.rowText(11) == "--> ab"; })) << session.screenText();
    session.settle();
    // Another program writes over the screen; curses does not know.
    session.scribble("\x1b[H\x1b[2Jsomething else\x1b[5;5H");
    // Makes sure the screen was really wiped; otherwise the checks after Ctrl-L could pass on what
    // was drawn before.
    ASSERT_EQ(session.rowText(7), "");
    session.send(keys::CTRL_L);
    ASSERT_TRUE(session.waitUntil([&] { return session.rowText(11) == "--> ab"; })) << session.screenText();
    session.settle();
    // One row fewer than the menu has: the arrow's row now also holds "ab", and the wait above has
    // compared it.
    for (int row = 1; row <= static_cast<int>(MAIN_MENU_ROWS.size()) - 1; ++row)
        EXPECT_EQ(session.rowText(row), MAIN_MENU_ROWS[static_cast<std::size_t>(row - 1)]) << session.screenText();
    EXPECT_EQ(session.colourAt(1, 7).index, 1);
    // The arrow and its blank fill columns 1 to 4, a and b stand in 5 and 6, so the cursor belongs
    // in 7. A redraw must put it back there from the 5;5 the scribble left it at.
    EXPECT_EQ(session.cursorColumn(), 7);
    EXPECT_EQ(session.cursorRow(), 11);
    // The answer goes on where it stood.
    session.send(std::string(keys::BACKSPACE) + keys::BACKSPACE + "q\r");
    EXPECT_EQ(session.waitForExit(), 0) << session.screenText();
}
