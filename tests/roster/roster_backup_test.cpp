/*
 * Checks the backups made when roster.dat is saved, and the restore that puts one back.
 * BackedUpSave saves in a child process, since a save that hangs must not take the test run with
 * it, and then compares the files the child left in the folder. RunsThatSave saves in the test's
 * own process and follows the numbered generations as they move on from run to run. Both rely on
 * the loaded pilot, the guard and the original bytes of SavedSlot. The guard decides whether a
 * save still owes a backup, so it is reset wherever a test needs a new one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "roster/roster_file.h"
#include "roster/roster_transaction.h"
#include "support/foreign_lock.h"
#include "support/roster_builder.h"
#include "support/saved_slot.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

// How long a save may take before it counts as hung: a busy machine can be slow.
constexpr unsigned HUNG_SAVE_SECONDS = 60;

// A restore of generation as the restore command writes it.
RestoreWrite restoreRosterBackup(const GameFolder& game, int generation,
                                 std::chrono::milliseconds patience = LOCK_PATIENCE) {
    // The transaction only collects what is to be written: the restore is added to it first, and
    // commitRestore then does the work and reports the outcome. The tests that want a failure pass
    // a short patience, the others wait the full LOCK_PATIENCE.
    NoInterrupts none;
    RosterTransaction write = beginRosterWrite(game, none, patience, BackupChoice::required);
    addBackupRestore(write, generation);
    return commitRestore(write);
}

// A save of slot 1 with a new best score, the run's first, so that it makes the backup.
struct BackedUpSave : SavedSlot {
    // Known contents for varnok.dat, the file that the planted links lead to: a save that wrote
    // through a link would change these bytes.
    std::string simulation = "the simulation's own file";

    // The score is set after load(1), because loading fills pilot from the file and would put the
    // old score back.
    void SetUp() override {
        SavedSlot::SetUp();
        writeFileBytes(folder / "varnok.dat", simulation);
        load(1);
        pilot.bestScore = 40000;
    }
    // Saves in a child process that an alarm ends should the save hang; true when it saved.
    bool saveWithinSeconds(unsigned seconds) {
        // The child works on its own copy of the fixture, so what the save does to guard or pilot
        // is not seen here. Only the files and the exit status tell the parent what happened.
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(seconds);
            // The child leaves by _exit on each path, exceptions included: returning would let it
            // run the rest of the tests a second time, and a plain exit would flush output buffers
            // it shares with the parent. Status 0 means written, 1 another outcome, 2 an
            // exception.
            try {
                const SaveWrite result =
                    writePilotGuarded(game, 1, pilot, wingmen, guard, ChangedSlot::keep, noInterrupts);
                ::_exit(result.outcome == SaveOutcome::written ? 0 : 1);
            } catch (...) {
                ::_exit(2);
            }
        }
        // A child ended by the alarm was killed by a signal, so WIFEXITED is false and the result
        // is false. A failed fork gives -1, which the child > 0 test turns into false before
        // waitpid could wait for some other child.
        int status = 0;
        return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // The roster as it should stand after the save: the original with only the best score of slot
    // 1 changed.
    std::string savedRoster() const {
        std::string bytes = original;
        setSlotWord(bytes, 1, BEST_SCORE_OFFSET, 40000);
        return bytes;
    }
};

}  // namespace

// Plants something at each of two names beside the backup, saves, and checks that the planted
// thing, its target and the backup are as they should be.
TEST_F(BackedUpSave, WhatStandsBesideTheBackupIsNeverOpenedRemovedOrInTheWay) {
    // The name the temporary file once had, and one of the temporary files' own pattern.
    for (const char* name : {"roster.dat.bak.tmp", ".roster.dat.bak.tmp-XXXXXX"}) {
        const auto stranger = folder / name;
        struct Case {
            const char* kind;
            std::function<void()> leave;
        };
        // Each kind betrays a different slip. Writing through the symbolic or hard link would
        // change varnok.dat, creating through the dangling one would make missing.dat, opening the
        // FIFO would block until the alarm, and the folder has a folder inside it, so a plain
        // remove or a rename onto it fails.
        const Case cases[] = {
            {"symbolic link", [&] { std::filesystem::create_symlink("varnok.dat", stranger); }},
            {"dangling symbolic link", [&] { std::filesystem::create_symlink("missing.dat", stranger); }},
            {"hard link", [&] { std::filesystem::create_hard_link(folder / "varnok.dat", stranger); }},
            {"FIFO", [&] { ASSERT_EQ(::mkfifo(stranger.c_str(), 0600), 0); }},
            {"folder", [&] { std::filesystem::create_directories(stranger / "in the way"); }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + ": " + c.kind);
            // Each case starts from the same roster with no backup and a guard that still owes
            // one; otherwise a backup from the case before could satisfy the checks below.
            rewrite(original);
            std::filesystem::remove(folder / "roster.dat.bak");
            guard.backupMade = false;
            c.leave();
            // symlink_status looks at the link itself. Following it would report the type of
            // varnok.dat, or nothing found for the dangling link.
            const auto before = std::filesystem::symlink_status(stranger).type();
            EXPECT_TRUE(saveWithinSeconds(HUNG_SAVE_SECONDS));
            EXPECT_EQ(readFileBytes(folder / "varnok.dat"), simulation);
            EXPECT_FALSE(std::filesystem::exists(folder / "missing.dat"));
            EXPECT_EQ(std::filesystem::symlink_status(stranger).type(), before);
            // Asked without following links as well, so a backup that had become a link to a
            // regular file would not pass.
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(folder / "roster.dat.bak")));
            EXPECT_TRUE(readFileBytes(folder / "roster.dat.bak") == original);
            EXPECT_TRUE(roster() == savedRoster());
            // remove_all is needed for the folder, which is not empty. It does not follow links,
            // so varnok.dat outlives the symbolic link's removal.
            std::filesystem::remove_all(stranger);
        }
    }
    // The set hands the names over in sorted order, which lets them be compared as a list. A
    // temporary file left by any of the ten saves would show up here as an extra name.
    const std::set<std::string> inFolder = namesIn(folder.dir);
    const std::vector<std::string> names(inFolder.begin(), inFolder.end());
    EXPECT_EQ(names, (std::vector<std::string>{"roster.dat", "roster.dat.bak", "varnok.dat"}));
}

// A leftover is taken away only when the whole name fits: the mark .roster.dat.bak.tmp- in this
// very case, then six characters. The names kept each miss it in one respect: no tmp- mark, five
// characters instead of six, or capitals in the mark.
TEST_F(BackedUpSave, OnlyTemporaryFilesOfTheBackupsOwnMarkIsTakenAway) {
    // A player's files beside the backups, of names a player may well give them, and files a
    // killed write left (in the roster's own case), all lone regular files.
    const std::set<std::string> kept = {".roster.dat.bak.before", ".roster.dat.bak.A1b2C3", ".roster.dat.bak.tmp-A1b2C",
                                        ".ROSTER.DAT.bak.tmp-A1b2C3", ".roster.dat.bak.TMP-A1b2C3"};
    for (const std::string& name : kept)
        writeFileBytes(folder / name, "the player's own");
    writeFileBytes(folder / ".roster.dat.bak.tmp-A1b2C3", "left by a killed write");
    EXPECT_TRUE(saveWithinSeconds(HUNG_SAVE_SECONDS));
    for (const std::string& name : kept)
        EXPECT_EQ(readFileBytes(folder / name), "the player's own") << name;
    // The one name that fits in full is gone after a single save, though that save did not make
    // the file.
    EXPECT_FALSE(std::filesystem::exists(folder / ".roster.dat.bak.tmp-A1b2C3"));
    EXPECT_TRUE(readFileBytes(folder / "roster.dat.bak") == original);
}

// The size is 196731 bytes, three blocks of 64 KiB and 123 bytes over. A copy that stopped after
// its first block, or dropped an incomplete last one, would give a shorter backup.
TEST_F(BackedUpSave, ARosterOfManyCopyChunksIsBackedUpWhole) {
    rewrite(noiseRoster(23, 3 * 64 * 1024 + 123));
    // SetUp loaded slot 1 from the roster just replaced, so it is loaded again and the score set
    // anew.
    load(1);
    pilot.bestScore = 40000;
    EXPECT_TRUE(saveWithinSeconds(HUNG_SAVE_SECONDS));
    // Compared as a whole but not printed: a difference would fill the log with noise.
    EXPECT_TRUE(readFileBytes(folder / "roster.dat.bak") == original);
    EXPECT_TRUE(roster() == savedRoster());
}

TEST_F(BackedUpSave, TheBackupHasTheRostersOwnPermissions) {
    namespace fs = std::filesystem;
    // The modes are 0600 and 0644. A backup created with one fixed mode could match only one of
    // them, so the mode has to come from the roster.
    for (fs::perms mode :
         {fs::perms::owner_read | fs::perms::owner_write,
          fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read}) {
        // The guard here is the one the previous round saved with, in this same process, so the
        // old backup and the mark that it was made both have to go before the second mode can be
        // tested.
        fs::remove(folder / "roster.dat.bak");
        guard.backupMade = false;
        fs::permissions(folder / "roster.dat", mode);
        ASSERT_EQ(writePilotGuarded(game, 1, pilot, wingmen, guard, ChangedSlot::overwrite, noInterrupts).outcome,
                  SaveOutcome::written);
        EXPECT_EQ(fs::status(folder / "roster.dat.bak").permissions(), mode);
    }
}

namespace {

// What a run that saves once does to a roster the simulation left as `found`.
struct RunsThatSave : SavedSlot {
    // Stands for one whole run of the program: the fresh guard makes this save the run's first, so
    // the roster as found becomes generation 0. The ASSERT inside leaves only this helper when it
    // fails; the calling test goes on.
    void runAndSave(const std::string& found) {
        rewrite(found);
        guard = SaveGuard{};
        load(1);
        pilot.bestScore = 40000;
        ASSERT_EQ(writePilotGuarded(game, 1, pilot, wingmen, guard, ChangedSlot::keep, noInterrupts).outcome,
                  SaveOutcome::written);
    }
    // Generation 0 is the newest backup, and higher numbers are older.
    std::string generation(int n) const { return readFileBytes(rosterBackupPath(game, n)); }
    void putGeneration(int n, const std::string& bytes) const { writeFileBytes(rosterBackupPath(game, n), bytes); }
};

}  // namespace

// The loop makes one run more than there are generations, so the first roster must drop out. With
// ten, the seeds go from 100 to 110: generation 0 holds seed 110, generation 9 holds 101, and seed
// 100 is gone.
TEST_F(RunsThatSave, TheRostersOfTheLastTenRunsAreKeptNewestFirst) {
    for (unsigned run = 0; run <= BACKUP_GENERATIONS; ++run)
        runAndSave(noiseRoster(100 + run));
    for (int n = 0; n < BACKUP_GENERATIONS; ++n)
        EXPECT_TRUE(generation(n) == noiseRoster(100 + BACKUP_GENERATIONS - static_cast<unsigned>(n))) << n;
    // Numbers start at 0, so a file numbered BACKUP_GENERATIONS would be one generation too many.
    EXPECT_FALSE(std::filesystem::exists(folder / ("roster.dat.bak." + std::to_string(BACKUP_GENERATIONS))));
}

TEST_F(RunsThatSave, EachGenerationKeepsTheTimeItWasMadeAsItMovesOn) {
    // Times far from now and apart by hours: a copy given the time of its making would show at once.
    const auto made = [](int run) {
        return std::filesystem::file_time_type(std::chrono::hours(24 * 365 * 30 + run)) +
               std::chrono::nanoseconds(123456789);
    };
    for (int run = 0; run < 3; ++run) {
        runAndSave(noiseRoster(130 + static_cast<unsigned>(run)));
        // The time is set on generation 0 after the save, so the next run has to carry it along.
        // After three runs generation 0 has made(2), generation 1 made(1) and generation 2
        // made(0).
        std::filesystem::last_write_time(rosterBackupPath(game, 0), made(run));
    }
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(std::filesystem::last_write_time(rosterBackupPath(game, n)), made(2 - n)) << n;
}

TEST_F(RunsThatSave, ARestorePutsABackupBackAndASecondRestoreUndoesIt) {
    const std::string roster = noiseRoster(120);
    const std::string newest = noiseRoster(121);
    const std::string second = noiseRoster(122);
    rewrite(roster);
    putGeneration(0, newest);
    putGeneration(2, second);

    // Generation 2 goes into the roster while the roster itself becomes generation 0 and the
    // former newest moves to 1. The backup asked for must therefore be held before the files are
    // moved.
    ASSERT_EQ(restoreRosterBackup(game, 2).outcome, RestoreOutcome::written);
    // The local string hides the fixture's method of the same name, hence this->.
    EXPECT_TRUE(this->roster() == second);
    EXPECT_TRUE(generation(0) == roster);
    EXPECT_TRUE(generation(1) == newest);
    // The gap at generation 1 is closed as the generations move on.
    EXPECT_TRUE(generation(2) == second);
    // Moving every file up by one regardless of the gap would have put the old generation 2 here.
    EXPECT_FALSE(std::filesystem::exists(rosterBackupPath(game, 3)));

    // The roster replaced by the first restore is now generation 0, so restoring 0 brings it back,
    // and the bytes restored before become the newest backup in turn.
    ASSERT_EQ(restoreRosterBackup(game, 0).outcome, RestoreOutcome::written);
    EXPECT_TRUE(this->roster() == roster);
    EXPECT_TRUE(generation(0) == second);
}

// Every generation is filled, so making a backup here would push the oldest one out for nothing.
// Generation 4 equals the roster, and all the others must keep their own bytes.
TEST_F(RunsThatSave, ARestoreOfTheBytesTheRosterHoldsWritesNothingAndKeepsTheOldestGeneration) {
    const std::string roster = noiseRoster(126);
    rewrite(roster);
    for (int n = 0; n < BACKUP_GENERATIONS; ++n)
        putGeneration(n, n == 4 ? roster : noiseRoster(130 + static_cast<unsigned>(n)));
    EXPECT_EQ(restoreRosterBackup(game, 4).outcome, RestoreOutcome::unchanged);
    EXPECT_TRUE(this->roster() == roster);
    for (int n = 0; n < BACKUP_GENERATIONS; ++n)
        EXPECT_TRUE(generation(n) == (n == 4 ? roster : noiseRoster(130 + static_cast<unsigned>(n)))) << n;
}

// Goes through three refusals, each with its own outcome, and checks at the end that neither the
// roster nor the newest backup has moved.
TEST_F(RunsThatSave, ARestoreThatCannotBeWholeOrSafeLeavesTheRosterAsItWas) {
    const std::string roster = noiseRoster(123);
    rewrite(roster);
    putGeneration(0, "newest");
    // One byte longer than the roster is already enough to be refused.
    putGeneration(1, noiseRoster(124, roster.size() + 1));
    EXPECT_EQ(restoreRosterBackup(game, 1).outcome, RestoreOutcome::otherSize);
    // Generation 2 could be restored, so what stops the next two attempts is the hard link first
    // and the lock after it.
    putGeneration(2, noiseRoster(125));
    // The roster's own file under a backup's name would be moved out of the roster's place.
    std::filesystem::create_hard_link(folder / "roster.dat", rosterBackupPath(game, 5));
    EXPECT_EQ(restoreRosterBackup(game, 2).outcome, RestoreOutcome::backupFailed);
    // Taken away again, or the next attempt might fail for the link and not for the lock.
    std::filesystem::remove(rosterBackupPath(game, 5));
    {
        ForeignLock other(folder / "roster.dat");
        EXPECT_EQ(restoreRosterBackup(game, 2, std::chrono::milliseconds(100)).outcome, RestoreOutcome::locked);
    }
    EXPECT_TRUE(this->roster() == roster);
    // Still in its place: a failed restore must not have moved the generations on.
    EXPECT_EQ(generation(0), "newest");
}

// Preparing works out the change without committing it: once for a restore, once for updates of
// single slots.
TEST_F(RunsThatSave, APreparedWriteShowsEachSlotItChangesBeforeAndAfterAndWritesNothing) {
    const std::string roster = noiseRoster(140);
    std::string backup = roster;
    // Flipping bits with a value other than 0 is sure to change the byte, so the backup differs
    // from the roster in slot 2 and nowhere else.
    backup[static_cast<std::size_t>(slotStart(2)) + 7] ^= 0x5a;
    rewrite(roster);
    putGeneration(0, backup);
    NoInterrupts none;
    RosterTransaction restore = beginRosterWrite(game, none, LOCK_PATIENCE, BackupChoice::required);
    addBackupRestore(restore, 0);
    const PreparedWrite restored = prepareRosterWrite(restore);
    EXPECT_EQ(restored.outcome, PreparedOutcome::changes);
    ASSERT_EQ(restored.slots.size(), 1U);
    EXPECT_EQ(restored.slots.begin()->first, 2);
    EXPECT_EQ(restored.slots.begin()->second.after[7], static_cast<std::uint8_t>(backup[slotStart(2) + 7]));

    RosterTransaction set = beginRosterWrite(game, none, LOCK_PATIENCE, BackupChoice::required);
    addSlotUpdate(set, {.slot = 4,
                        .change =
                            [](const SlotImage& found) {
                                SlotImage image = found;
                                image[0] ^= 1;
                                return image;
                            },
                        .expected = {}});
    // This update hands back the image it was given. A slot that ends up unchanged is left out of
    // the result, so only slot 4 is listed below.
    addSlotUpdate(set, {.slot = 1, .change = [](const SlotImage& found) { return found; }, .expected = {}});
    const PreparedWrite changed = prepareRosterWrite(set);
    ASSERT_EQ(changed.slots.size(), 1U);
    EXPECT_EQ(changed.slots.at(4).before[0] ^ 1, changed.slots.at(4).after[0]);

    EXPECT_TRUE(this->roster() == roster);
    EXPECT_TRUE(generation(0) == backup);
    EXPECT_FALSE(std::filesystem::exists(rosterBackupPath(game, 1)));
}
