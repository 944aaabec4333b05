// The real program tells the shell what the run wrote, once the terminal is given back.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include "e2e/pty_answer.h"
#include "e2e/pty_session.h"
#include "screens/editor/editor_fixture.h"
#include "support/binary_run.h"

using namespace varnok;

namespace {

// The four leading blanks belong to the text, because the first test compares the whole screen row
// with it.
const char* const FAREWELL = "    Now exiting the VARNOK Roster Editor...";
// Doubles as the text searched for and as the full row expected, so anything printed before or
// after it on that row fails the test. The last test also expects it as the first line of the
// error output.
const char* const SAVED = "varnok-roster: saved pilot \"Smith\" in slot 2; backup: roster.dat.bak";

// Opens the pilot screen of slot 2 from the main menu.
void openSecondPilot(PtySession& session) {
    // Waiting for the menu's last choice keeps the first key from being sent before the program is
    // ready to read it. A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    answer(session, "a", "Which pilot do you want to edit?");
    answer(session, "2", "What information do you wish to change?");
}

// Saves slot 2 with a new rank and comes back to the main menu.
void saveARank(PtySession& session) {
    // Each answer names the text that must follow it, so the steps stay in pace with the program.
    // The final "Q. quit." means the save is over before the caller ends the run.
    openSecondPilot(session);
    answer(session, "r", "Old rank:");
    answer(session, "8", "What information do you wish to change?");
    answer(session, "e", "Are you sure you want to change this pilot record?");
    answer(session, "y", "Q. quit.");
}

}  // namespace

TEST(WritesDoneRun, TheShellIsToldEachWriteAfterTheFarewellOrAfterTheRunIsCutShort) {
    struct Ending {
        const char* name;
        std::function<void(PtySession&)> end;
        int status;
        bool farewell;
    };
    // An ending by signal is reported as 128 plus the signal's number: Ctrl-C raises SIGINT, 2,
    // hence 130, and SIGTERM is 15, hence 143. Q is the one ending here that leaves normally, with
    // 0 and the farewell.
    const Ending endings[] = {
        {"Q", [](PtySession& session) { session.send("q\r"); }, 0, true},
        {"Ctrl-C", [](PtySession& session) { session.send(keys::CTRL_C); }, 130, false},
        {"SIGTERM", [](PtySession& session) { session.signal(SIGTERM); }, 128 + SIGTERM, false},
    };
    for (const Ending& ending : endings) {
        // A new folder for each ending gives each run the same unsaved roster to start from.
        TempFolder folder;
        writeFileBytes(folder / "roster.dat", editorRoster());
        PtySession session(folder.dir);
        saveARank(session);
        ending.end(session);
        EXPECT_EQ(session.waitForExit(), ending.status) << ending.name;
        // Rows count from 1, so 0 can stand for "no such row". The screen is read after the exit,
        // when the shell's own screen is back.
        const int row = session.rowHolding(SAVED);
        ASSERT_NE(row, 0) << ending.name << session.screenText();
        EXPECT_EQ(session.rowText(row), SAVED) << ending.name;
        // The cursor directly below the saved line shows that the line was ended and that no
        // further row followed it.
        EXPECT_EQ(session.cursorRow(), row + 1) << ending.name << session.screenText();
        if (ending.farewell) {
            EXPECT_EQ(session.rowText(row - 1), FAREWELL) << session.screenText();
        }
        // The save must also clear the mark of unsaved changes, or the same pilot would be told as
        // saved and as not saved.
        EXPECT_EQ(session.rowHolding("was not saved"), 0) << ending.name << session.screenText();
    }
}

TEST(WritesDoneRun, ARunEndedWithAPilotsChangesUnsavedTellsTheShellAfterTheTerminalIsBack) {
    const char* const notSaved = "varnok-roster: pilot \"Smith\" in slot 2 was not saved";
    struct Ending {
        const char* name;
        std::function<void(PtySession&)> end;
        int status;
        const char* lineAfter;  // the failure's line, under the one for the pilot
    };
    // The hang-up differs from the other two: it is a failure, so its exit status 100 returns in a
    // line of its own below the pilot's.
    const Ending endings[] = {
        {"Ctrl-C", [](PtySession& session) { session.send(keys::CTRL_C); }, 130, nullptr},
        {"SIGTERM", [](PtySession& session) { session.signal(SIGTERM); }, 128 + SIGTERM, nullptr},
        {"SIGHUP", [](PtySession& session) { session.signal(SIGHUP); }, 100, "Runtime error 100: the terminal hung up"},
    };
    for (const Ending& ending : endings) {
        // The unedited pass is the counterpart: the same pilot screen is open when the run ends,
        // but there is no change to report.
        for (const bool edited : {true, false}) {
            TempFolder folder;
            const std::string roster = editorRoster();
            writeFileBytes(folder / "roster.dat", roster);
            PtySession session(folder.dir);
            openSecondPilot(session);
            if (edited) {
                answer(session, "r", "Old rank:");
                // The new rank is accepted on the pilot screen but "e" is never typed, so it
                // exists only in memory when the run ends.
                answer(session, "3", "What information do you wish to change?");
            }
            ending.end(session);
            EXPECT_EQ(session.waitForExit(), ending.status) << ending.name;
            EXPECT_TRUE(session.terminalInLineMode()) << ending.name;
            // Being cut short must not save on the player's behalf: the file keeps its exact
            // bytes, edited or not.
            EXPECT_EQ(readFileBytes(folder / "roster.dat"), roster) << ending.name;
            const int row = session.rowHolding(notSaved);
            if (!edited) {
                EXPECT_EQ(row, 0) << ending.name << " unedited" << session.screenText();
                continue;
            }
            ASSERT_NE(row, 0) << ending.name << session.screenText();
            EXPECT_EQ(session.rowText(row), notSaved) << ending.name;
            // Without a failure line the row below must be empty, which also catches a second
            // notice.
            EXPECT_EQ(session.rowText(row + 1), ending.lineAfter ? ending.lineAfter : "") << ending.name;
            // With the pilot's line on row 5, the cursor belongs on row 6, or on row 7 when a
            // failure line takes row 6.
            EXPECT_EQ(session.cursorRow(), row + (ending.lineAfter ? 2 : 1)) << ending.name << session.screenText();
        }
    }
}

TEST(WritesDoneRun, ARunThatWroteNothingAddsNothing) {
    TempFolder folder;
    writeFileBytes(folder / "roster.dat", editorRoster());
    PtySession session(folder.dir);
    openSecondPilot(session);
    answer(session, "e", "Are you sure you want to change this pilot record?");
    // Answering "n" to the save question returns to the pilot screen. No field was changed, so
    // leaving with "q" has nothing to report either.
    answer(session, "n", "What information do you wish to change?");
    answer(session, "q", "Q. quit.");
    session.send("q\r");
    EXPECT_EQ(session.waitForExit(), 0);
    const int row = session.rowHolding(FAREWELL);
    ASSERT_NE(row, 0) << session.screenText();
    EXPECT_EQ(session.cursorRow(), row + 1) << session.screenText();
    // The prefix is common to the saved and the not-saved lines, so one search rules out both.
    EXPECT_EQ(session.rowHolding("varnok-roster:"), 0) << session.screenText();
}

TEST(WritesDoneRun, TheWritesComeBeforeAFailuresLine) {
    TempFolder folder;
    writeFileBytes(folder / "roster.dat", editorRoster());
    // The input ends at the main menu after the save: the run stops with its failure line.
    const BinaryRun run = runBinary(folder.dir, "a\n2\nr\n8\ne\ny\n");
    EXPECT_EQ(run.status, 100);
    // The whole error output is compared, which fixes the order of the two lines and excludes a
    // third.
    EXPECT_EQ(run.errors, std::string(SAVED) + "\nRuntime error 100: keyboard input ended\n");
}
