// The real program under another program's lock on roster.dat held for the whole run: the pilot
// list and a load read all the same, and a save refuses and keeps the edits; Ctrl-C acts while
// the lock is waited for.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "e2e/pty_session.h"
#include "support/binary_run.h"
#include "support/foreign_lock.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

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

TEST(ForeignLockRun, CtrlCEndsTheProgramWhileThePilotListOrALoadWaitsForTheLock) {
    struct Case {
        const char* waiting;
        const char* typed;  // after the pilot list is asked for
    };
    for (const Case& c : {Case{"the pilot list", ""}, Case{"a load", "2\r"}}) {
        SCOPED_TRACE(c.waiting);
        TempFolder folder;
        const std::string roster = noiseRoster(75);
        writeFileBytes(folder / "roster.dat", roster);
        ForeignLock other(folder / "roster.dat");
        PtySession session(folder.dir);
        ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
        session.send(std::string("a") + keys::ENTER);
        if (*c.typed != '\0') {
            // The list is read without the lock once it has been waited for.
            ASSERT_TRUE(session.waitForText("Which pilot do you want to edit?")) << session.screenText();
            session.send(c.typed);
        }
        session.settle(std::chrono::milliseconds{300});
        session.send(keys::CTRL_C);
        // Well inside the wait for the lock, which is about 5 seconds.
        EXPECT_EQ(session.waitForExit(std::chrono::milliseconds{2000}), 130) << session.screenText();
        EXPECT_TRUE(readFileBytes(folder / "roster.dat") == roster);
    }
}
