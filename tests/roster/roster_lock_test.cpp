/*
 * Checks how saves and reads of the roster behave while another program holds its lock.
 * ForeignLock plays that program: it either lets go later, running a callback while it still holds
 * the file, or keeps the lock longer than the patience given. In the first case the waiting call
 * must finish with the right bytes; in the second it must give up and leave everything as it was.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include "base/checked_file.h"
#include "base/failure.h"
#include "roster/roster_file.h"
#include "support/foreign_lock.h"
#include "support/roster_builder.h"
#include "support/saved_slot.h"

using namespace varnok;

namespace {

struct RosterLocks : SavedSlot {
    std::string expected;

    // Slot 1 loaded and given a best score of 40000; expected is the roster once that is saved.
    void SetUp() override {
        SavedSlot::SetUp();
        load(1);
        pilot.bestScore = 40000;
        expected = original;
        setSlotWord(expected, 1, BEST_SCORE_OFFSET, 40000);
    }
};

}  // namespace

// Both ways of saving have to wait, the guarded one and the plain one, so each runs against the
// same held lock.
TEST_F(RosterLocks, ASaveWritesNothingUntilAnotherProgramLetsTheRosterGo) {
    struct Case {
        const char* name;
        std::function<void(RosterLocks&)> save;
    };
    const Case cases[] = {
        {"guarded",
         [](RosterLocks& t) {
             EXPECT_EQ(
                 writePilotGuarded(t.game, 1, t.pilot, t.wingmen, t.guard, ChangedSlot::keep, t.noInterrupts).outcome,
                 SaveOutcome::written);
         }},
        {"plain", [](RosterLocks& t) { t.save(1); }},
    };
    for (const Case& c : cases) {
        rewrite(original);
        // The roster is back at its original bytes, so the slot the guard remembers still matches
        // the disk and is kept; only the backup is owed again.
        guard = SaveGuard{.slotOnDisk = guard.slotOnDisk, .backupMade = false};
        // Set from the lock's callback while this thread is waiting in the save, hence atomic. It
        // starts false, so a callback that never ran fails the test too.
        std::atomic<bool> untouchedWhileHeld{false};
        {
            ForeignLock other(folder / "roster.dat");
            other.releaseLater([&] { untouchedWhileHeld = roster() == original; });
            c.save(*this);
            EXPECT_TRUE(other.released) << c.name;
        }
        EXPECT_TRUE(untouchedWhileHeld) << c.name;
        EXPECT_EQ(roster(), expected) << c.name;
    }
}

TEST_F(RosterLocks, ALoadWaitsForAnotherProgramsSaveAndReadsWhatItWrote) {
    std::string renamed = original;
    setPilotName(renamed, 1, "Kim");
    struct Case {
        const char* name;
        std::function<std::string(RosterLocks&)> readName;
    };
    const Case cases[] = {
        {"load",
         [](RosterLocks& t) {
             loadPilot(t.game, 1, t.pilot, t.wingmen, t.noInterrupts);
             return nameText(t.pilot.name);
         }},
        {"list", [](RosterLocks& t) { return std::string(listPilotNames(t.game, t.noInterrupts)[1].c_str()); }},
    };
    for (const Case& c : cases) {
        rewrite(original);
        ForeignLock other(folder / "roster.dat");
        // The new name is written only just before the lock is let go. A reader that did not wait
        // would still find the old name.
        other.releaseLater([&] { writeFileBytes(folder / "roster.dat", renamed); });
        EXPECT_EQ(c.readName(*this), "Kim") << c.name;
        EXPECT_TRUE(other.released) << c.name;
    }
}

TEST_F(RosterLocks, ALockHeldPastThePatienceLeavesTheSaveUnwrittenWithoutStopping) {
    ForeignLock other(folder / "roster.dat");
    // Nothing lets the lock go here, so the short patience sets how long the test takes.
    const SaveWrite result = writePilotGuarded(game, 1, pilot, wingmen, guard, ChangedSlot::keep, noInterrupts,
                                               BackupChoice::required, std::chrono::milliseconds(100));
    EXPECT_EQ(result.outcome, SaveOutcome::locked);
    EXPECT_EQ(roster(), original);
    EXPECT_FALSE(std::filesystem::exists(folder / "roster.dat.bak"));
    // A backup marked as made would keep the next save from making the one still owed.
    EXPECT_FALSE(guard.backupMade);
}

TEST_F(RosterLocks, ALockHeldPastThePatienceStopsAReaderWithItsOwnCode) {
    ForeignLock other(folder / "roster.dat");
    CheckedFile file = openCheckedFile(folder / "roster.dat", O_RDONLY);
    // Stays empty if lockFile does not throw, so the comparison at the end fails in that case as
    // well.
    std::string line;
    try {
        lockFile(file, FileLock::shared, std::chrono::milliseconds(100));
    } catch (const IoFailure& failure) {
        line = failureLine(failure);
        EXPECT_EQ(failure.code, EWOULDBLOCK);
    }
    // The 11 is the value of EWOULDBLOCK on Linux, the code checked above.
    EXPECT_EQ(line, "Runtime error 11: " + (folder / "roster.dat").string() + " is locked by another program");
}
