// The real program's ten backup generations against kills and failed calls at every step of a
// write (through strace's fault injection), and a write of several slots that fails half-way.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "roster/game_folder.h"
#include "support/binary_run.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

// The calls between which a write's files change: a kill at the n-th of any of them leaves the
// folder as the write had made it so far.
const char* const STEP_CALLS[] = {"write", "pwrite64", "fsync", "rename", "unlink"};
// More steps than any write takes: a run that is not stopped at this step has ended by itself.
constexpr int MOST_STEPS = 80;

std::string backupName(int generation) {
    return rosterBackupPath(std::filesystem::path("roster.dat"), generation).string();
}

// A game folder whose roster and ten generations hold distinct rosters, and what each of them is.
struct BackupChain : ::testing::Test {
    TempFolder folder;
    // Every roster the folder's files have held, newest first: the roster, then the generations.
    std::vector<std::string> history;

    void SetUp() override {
        for (int n = 0; n <= BACKUP_GENERATIONS; ++n)
            history.push_back(noiseRoster(300 + static_cast<unsigned>(n)));
        // One mission and no campaign on every pilot, so that the writes below change each slot.
        for (int slot = 0; slot < SLOT_COUNT; ++slot)
            setSlotWord(history[0], slot, MISSION_WORD_OFFSET, 1);
        writeFileBytes(folder / "roster.dat", history[0]);
        for (int n = 0; n < BACKUP_GENERATIONS; ++n)
            writeFileBytes(folder / backupName(n), history[static_cast<std::size_t>(n) + 1]);
    }

    static BinaryRun setMissions(const std::filesystem::path& dir, int missions,
                                 const std::vector<std::string>& wrapper = {}) {
        return runBinaryWrapped(dir, wrapper, {"-C", dir.string(), "set", "1", "missions=" + std::to_string(missions)});
    }
};

// A run under strace that does action (a signal or an error) at the step-th call of call, and
// whether it came to that call.
struct InjectedRun {
    BinaryRun run;
    bool injected = false;
};

InjectedRun setMissionsInjected(const std::filesystem::path& dir, int missions, const std::string& call,
                                const std::string& action, int step) {
    TempFolder traced;
    const std::filesystem::path trace = traced / "trace";
    InjectedRun injected{
        BackupChain::setMissions(dir, missions,
                                 {"strace", "-f", "-qq", "-o", trace.string(), "-e", "trace=" + call, "-e",
                                  "inject=" + call + ":" + action + ":when=" + std::to_string(step)}),
        false};
    const std::string lines = readFileBytes(trace);
    injected.injected =
        lines.find("(INJECTED)") != std::string::npos || lines.find("killed by SIG") != std::string::npos;
    return injected;
}

// The generations that stand in dir, by number, and their bytes.
std::map<int, std::string> generationsIn(const std::filesystem::path& dir) {
    std::map<int, std::string> found;
    for (int n = 0; n < BACKUP_GENERATIONS; ++n)
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / backupName(n))))
            found[n] = readFileBytes(dir / backupName(n));
    return found;
}

// Whether generations may hold equal bytes: a write stopped after copying the newest backup to
// generation 1 leaves the two alike until the next write.
enum class Repeats { allowed, refused };

// Checks what a kill or a failure may leave: the roster whole, as it was or as written, and each
// generation a whole roster in a file of its own, in the order the rosters were made.
void expectWholeAndInOrder(const std::filesystem::path& dir, const std::vector<std::string>& history, Repeats repeats) {
    std::set<ino_t> files;
    int lastPlace = -1;
    for (const auto& [n, bytes] : generationsIn(dir)) {
        SCOPED_TRACE("generation " + std::to_string(n));
        struct stat status {};
        ASSERT_EQ(::lstat((dir / backupName(n)).c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_TRUE(files.insert(status.st_ino).second) << "a file under two generations' names";
        const auto place = std::find(history.begin(), history.end(), bytes);
        ASSERT_NE(place, history.end()) << "no whole roster";
        if (repeats == Repeats::refused)
            EXPECT_GT(place - history.begin(), lastPlace) << "out of order, or the same bytes twice";
        else
            EXPECT_GE(place - history.begin(), lastPlace) << "out of order";
        lastPlace = static_cast<int>(place - history.begin());
    }
}

// Checks what the write after an interrupted one leaves: no temporary file, no gap, all ten.
void expectMended(const std::filesystem::path& dir) {
    for (const std::string& name : namesIn(dir))
        EXPECT_FALSE(name.starts_with(".roster.dat.bak.")) << name;
    const std::map<int, std::string> generations = generationsIn(dir);
    EXPECT_EQ(generations.size(), static_cast<std::size_t>(BACKUP_GENERATIONS));
}

// Checks that restoring each generation, in a copy of dir of its own, brings its bytes back.
void expectEachRestores(const std::filesystem::path& dir) {
    for (const auto& [n, bytes] : generationsIn(dir)) {
        SCOPED_TRACE("restore " + std::to_string(n));
        TempFolder copy;
        std::filesystem::copy(dir, copy.dir, std::filesystem::copy_options::recursive);
        const BinaryRun run = runBinary(copy.dir, "", {"-C", copy.dir.string(), "restore", std::to_string(n)});
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_TRUE(readFileBytes(copy / "roster.dat") == bytes);
    }
}

}  // namespace

// A kill or a failed call (strace's action) at every step of one kind of call.
struct BackupChainStep : BackupChain, ::testing::WithParamInterface<std::tuple<const char*, const char*>> {};

// What a folder holds, file by file: a step that changed none of it left nothing to mend.
std::map<std::string, std::string> contentsOf(const std::filesystem::path& dir) {
    std::map<std::string, std::string> contents;
    for (const std::string& name : namesIn(dir))
        contents[name] = readFileBytes(dir / name);
    return contents;
}

TEST_P(BackupChainStep, AKillOrAFailureLeavesWholeGenerationsThatTheNextWriteMends) {
    const auto [action, call] = GetParam();
    const std::map<std::string, std::string> untouched = contentsOf(folder.dir);
    // The generations after each mending write whose restores were tried: many steps end alike.
    std::set<std::map<int, std::string>> restored;
    for (int step = 1; step <= MOST_STEPS; ++step) {
        SCOPED_TRACE(std::string(call) + " " + action + " at step " + std::to_string(step));
        TempFolder run;
        std::filesystem::copy(folder.dir, run.dir, std::filesystem::copy_options::recursive);
        if (!setMissionsInjected(run.dir, 7, call, action, step).injected)
            break;
        if (contentsOf(run.dir) == untouched)
            continue;
        std::vector<std::string> known = history;
        if (const std::string roster = readFileBytes(run / "roster.dat"); roster != history[0])
            known.insert(known.begin(), roster);
        expectWholeAndInOrder(run.dir, known, Repeats::allowed);

        const BinaryRun next = setMissions(run.dir, 9);
        ASSERT_EQ(next.status, 0) << next.errors;
        known.insert(known.begin(), readFileBytes(run / "roster.dat"));
        expectWholeAndInOrder(run.dir, known, Repeats::refused);
        expectMended(run.dir);
        if (restored.insert(generationsIn(run.dir)).second)
            expectEachRestores(run.dir);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCallOfAWrite, BackupChainStep,
                         ::testing::Combine(::testing::Values("signal=SIGKILL", "error=EIO"),
                                            ::testing::ValuesIn(STEP_CALLS)),
                         [](const auto& instance) {
                             return std::string(std::get<0>(instance.param)).starts_with("signal")
                                        ? "Kill_" + std::string(std::get<1>(instance.param))
                                        : "Fail_" + std::string(std::get<1>(instance.param));
                         });

TEST_F(BackupChain, SomethingInTheChainThatIsNoBackupEndsItAndNeverBlocksAWrite) {
    std::filesystem::remove(folder / backupName(4));
    std::filesystem::create_directories(folder / backupName(4) / "inside");
    for (int write = 2; write <= BACKUP_GENERATIONS + 3; ++write) {
        SCOPED_TRACE("write " + std::to_string(write));
        const BinaryRun run = setMissions(folder.dir, write);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "varnok-roster: set: roster.dat.bak.4 is a folder, not a backup: older backups stay "
                              "behind it, and 4 backups are kept.\n");
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder / backupName(4) / "inside"));
    for (int n = 5; n < BACKUP_GENERATIONS; ++n)
        EXPECT_TRUE(readFileBytes(folder / backupName(n)) == history[static_cast<std::size_t>(n) + 1]) << n;
    const std::map<int, std::string> kept = generationsIn(folder.dir);
    EXPECT_EQ(kept.size(), 4U + BACKUP_GENERATIONS - 5);
    for (int n = 1; n < 4; ++n)
        EXPECT_NE(kept.at(n), kept.at(n - 1)) << n;
}

TEST_F(BackupChain, AWriteToARosterThatIsNoRegularFileIsRefusedBeforeAnyBackup) {
    std::filesystem::remove(folder / "roster.dat");
    std::filesystem::create_symlink("/dev/zero", folder / "roster.dat");
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"set", "1", "missions=3"}, {"restore", "2"}}) {
        std::vector<std::string> arguments{"-C", folder.dir.string()};
        arguments.insert(arguments.end(), command.begin(), command.end());
        const BinaryRun run = runBinary(folder.dir, "", arguments);
        EXPECT_EQ(run.status, 3) << command.front();
        EXPECT_NE(run.errors.find("it is no regular file"), std::string::npos) << run.errors;
        for (int n = 0; n < BACKUP_GENERATIONS; ++n)
            EXPECT_TRUE(readFileBytes(folder / backupName(n)) == history[static_cast<std::size_t>(n) + 1]) << n;
    }
}

TEST_F(BackupChain, AWriteOfSeveralSlotsThatFailsHalfWayIsPutBackAndSaysSo) {
    struct Case {
        std::vector<std::string> command;
        std::string failingWrites;  // which slot writes fail: strace's "when" of pwrite64
        std::string told;
    };
    const Case cases[] = {
        {{"set", "1", "2", "3", "4", "5", "6", "missions=7"},
         "3",
         "; slots 1 and 2 had been written and were put back: the roster is as it was\n"},
        {{"set", "1", "2", "3", "4", "5", "6", "missions=7"}, "1", "; the roster is as it was\n"},
        {{"set", "1", "2", "3", "4", "5", "6", "missions=7"},
         "3+",
         "; slots 1 and 2 had been written and could not be put back: roster.dat.bak holds the roster as it was "
         "before this write\n"},
        {{"set", "--no-backup", "1", "2", "3", "4", "5", "6", "missions=7"},
         "3+",
         "; slots 1 and 2 had been written and could not be put back: no backup was made for this write\n"},
        {{"restore", "3"}, "1", "; the roster is as it was\n"},
        {{"restore", "3"},
         "1+",
         "; the roster could not be put back: roster.dat.bak holds the roster as it was before "
         "this write\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.front() + " with pwrite64 failing at " + c.failingWrites);
        TempFolder run;
        std::filesystem::copy(folder.dir, run.dir, std::filesystem::copy_options::recursive);
        std::vector<std::string> arguments{"-C", run.dir.string()};
        arguments.insert(arguments.end(), c.command.begin(), c.command.end());
        const BinaryRun failed = runBinaryWrapped(run.dir,
                                                  {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=pwrite64",
                                                   "-e", "inject=pwrite64:error=EIO:when=" + c.failingWrites},
                                                  arguments);
        EXPECT_EQ(failed.status, 3);
        EXPECT_TRUE(failed.errors.starts_with("varnok-roster: " + c.command.front() + ": cannot write "))
            << failed.errors;
        EXPECT_TRUE(failed.errors.ends_with(c.told)) << failed.errors;
        if (c.failingWrites.find('+') == std::string::npos) {
            EXPECT_TRUE(readFileBytes(run / "roster.dat") == history[0]);
        }
    }
}
