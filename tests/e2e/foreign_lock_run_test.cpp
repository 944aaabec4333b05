// The real program under another program's lock on roster.dat held for the whole run: the pilot
// list and a load read all the same, and a save refuses and keeps the edits; Ctrl-C acts while
// the lock is waited for, by a save too.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "base/checked_file.h"
#include "e2e/pty_session.h"
#include "support/binary_run.h"
#include "support/foreign_lock.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

using Clock = std::chrono::steady_clock;

TEST(ForeignLockRun, ThePilotListAndALoadReadWithoutTheLockAndASaveKeepsItsEdits) {
    TempFolder folder;
    std::string roster = noiseRoster(75);
    setPilotName(roster, 1, "Locked Out");
    setSlotByte(roster, 1, RANK_OFFSET, 2);
    writeFileBytes(folder / "roster.dat", roster);
    ForeignLock other(folder / "roster.dat");

    // Pick slot 2, rank CPT, save (refused, Enter), leave the editor without saving, quit.
    const BinaryRun run = runBinary(folder.dir, "A\n2\nR\n8\nE\nY\n\nQ\nQ\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    const std::vector<std::string> dumps = screenDumps(run.output);
    const auto refused = std::find_if(dumps.begin(), dumps.end(), [](const std::string& dump) {
        return dump.find("Pilot not saved: roster.dat is locked by another program.") != std::string::npos;
    });
    ASSERT_NE(refused, dumps.end()) << run.output;
    ASSERT_NE(refused + 1, dumps.end());
    EXPECT_TRUE(refused[1].starts_with("Name/Rank : CPT  Locked Out")) << refused[1];
    EXPECT_TRUE(readFileBytes(folder / "roster.dat") == roster);
}

TEST(ForeignLockRun, CtrlCEndsTheProgramWhileThePilotListALoadOrASaveWaitsForTheLock) {
    // A screen to wait for, then the keys typed on it.
    struct Step {
        const char* shown;
        const char* typed;
    };
    struct Case {
        const char* waiting;
        std::vector<Step> steps;  // after the pilot list is asked for
    };
    const std::vector<Case> cases = {
        {"the pilot list", {}},
        {"a load", {{"Which pilot do you want to edit?", "2\r"}}},
        {"a save",
         {{"Which pilot do you want to edit?", "2\r"},
          {"What information do you wish to change?", "e\r"},
          {"Are you sure you want to change this pilot record?", "y\r"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waiting);
        TempFolder folder;
        const std::string roster = noiseRoster(75);
        writeFileBytes(folder / "roster.dat", roster);
        ForeignLock other(folder / "roster.dat");
        PtySession session(folder.dir);
        ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
        Clock::time_point lastKeysSent = Clock::now();
        session.send(std::string("a") + keys::ENTER);
        // The list and the pilot are read without the lock once it has been waited for.
        for (const Step& step : c.steps) {
            ASSERT_TRUE(session.waitForText(step.shown)) << session.screenText();
            lastKeysSent = Clock::now();
            session.send(step.typed);
        }
        session.settle(std::chrono::milliseconds{300});
        session.send(keys::CTRL_C);
        // The wait for the lock began no sooner than the last keys were sent: a program that let it
        // run out before acting on Ctrl-C would keep the full screen until then at least.
        const auto patienceLeft =
            std::chrono::duration_cast<std::chrono::milliseconds>(lastKeysSent + LOCK_PATIENCE - Clock::now());
        EXPECT_TRUE(session.waitForTerminalBack(patienceLeft)) << session.screenText();
        EXPECT_EQ(session.waitForExit(), 130) << session.screenText();
        EXPECT_TRUE(readFileBytes(folder / "roster.dat") == roster);
    }
}
