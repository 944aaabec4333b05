// The real program's ten backup generations against kills and failed calls at every step of a
// write (through strace's fault injection), and a write of several slots that fails half-way.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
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

// The calls in an strace log (one per line, each led by its process) that write a file or change
// a folder: an open to write or create, a rename, a removal, a link, a write to anything but the
// standard output and error.
std::vector<std::string> callsThatWrite(const std::string& log) {
    static const std::set<std::string> changing = {
        "rename",    "renameat", "renameat2", "unlink",    "unlinkat",  "link",      "linkat", "symlink",
        "symlinkat", "mkdir",    "mkdirat",   "rmdir",     "truncate",  "ftruncate", "creat",  "pwrite64",
        "pwritev",   "pwritev2", "fsync",     "fdatasync", "fallocate", "chmod",     "fchmod", "utimensat"};
    std::vector<std::string> found;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find(' ') + 1;
        const std::string call = line.substr(start, line.find('(', start) - start);
        const bool opensToWrite = call.starts_with("open") && (line.find("O_WRONLY") != std::string::npos ||
                                                               line.find("O_RDWR") != std::string::npos ||
                                                               line.find("O_CREAT") != std::string::npos);
        // Standard output and error, and the pipe a sanitizer writes to when it probes its own
        // memory, are no files of the folder (strace -y names each descriptor's file).
        const bool toAFile = line.find("(1<") == std::string::npos && line.find("(2<") == std::string::npos &&
                             line.find("<pipe:") == std::string::npos;
        const bool writesAFile = (call == "write" || call == "writev") && toAFile;
        if (changing.contains(call) || opensToWrite || writesAFile)
            found.push_back(line);
    }
    return found;
}

TEST_F(BackupChain, ADryRunOpensNothingToWriteAndRenamesOrRemovesNothing) {
    struct DryRun {
        std::vector<std::string> arguments;
        std::string input;
    };
    const DryRun cases[] = {
        {{"set", "--dry-run", "1", "2", "missions=5"}, ""},
        {{"apply", "--dry-run"}, R"({"pilots": [{"slot": 4, "missions": 9}]})"},
        {{"restore", "--dry-run", "3"}, ""},
        {{"restore", "--dry-run", "9"}, ""},
    };
    for (const DryRun& dry : cases) {
        SCOPED_TRACE(dry.arguments.front() + " " + dry.arguments.back());
        TempFolder traced;
        const std::filesystem::path trace = traced / "trace";
        std::vector<std::string> arguments = {"-C", folder.dir.string()};
        arguments.insert(arguments.end(), dry.arguments.begin(), dry.arguments.end());
        const BinaryRun run =
            runBinaryWrapped(folder.dir, {"strace", "-f", "-qq", "-y", "-o", trace.string(), "-e", "trace=%file,%desc"},
                             arguments, dry.input);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.output, "");
        EXPECT_EQ(callsThatWrite(readFileBytes(trace)), std::vector<std::string>{});
        EXPECT_TRUE(readFileBytes(folder / "roster.dat") == history[0]);
        for (int n = 0; n < BACKUP_GENERATIONS; ++n)
            EXPECT_TRUE(readFileBytes(folder / backupName(n)) == history[static_cast<std::size_t>(n) + 1]) << n;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.dir), {}), 1 + BACKUP_GENERATIONS);
    }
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
        EXPECT_NE(run.errors.find("it is not a regular file"), std::string::npos) << run.errors;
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

namespace {

// strace's count (its "when") of the roster's close that follows its flush, in a trace of the
// roster's own close and fsync calls: the last close of a write.
int closeAfterFlush(const std::string& trace) {
    int closes = 0;
    bool flushed = false;
    for (std::size_t at = 0, end = 0; at < trace.size(); at = end + 1) {
        end = std::min(trace.find('\n', at), trace.size());
        const std::string line = trace.substr(at, end - at);
        if (line.find("fsync(") != std::string::npos)
            flushed = true;
        else if (line.find("close(") != std::string::npos && (++closes, flushed))
            return closes;
    }
    return 0;
}

// The run of a command or of the editor (its typed lines) in the game folder dir, its current
// folder, with the roster's last close failing.
BinaryRun runWithTheLastCloseFailing(const std::filesystem::path& dir, const std::vector<std::string>& arguments,
                                     const std::string& input) {
    // Only the roster's calls are counted (-P), so that the run's other files leave the count alone.
    const std::string roster = std::filesystem::canonical(dir / "roster.dat").string();
    TempFolder traced;
    {
        TempFolder copy;
        std::filesystem::copy(dir, copy.dir, std::filesystem::copy_options::recursive);
        runBinaryWrapped(copy.dir,
                         {"strace", "-f", "-qq", "-o", (traced / "trace").string(), "-P",
                          std::filesystem::canonical(copy / "roster.dat").string(), "-e", "trace=close,fsync"},
                         arguments, input);
    }
    const int when = closeAfterFlush(readFileBytes(traced / "trace"));
    EXPECT_GT(when, 0) << "no close after the roster's flush";
    return runBinaryWrapped(dir,
                            {"strace", "-f", "-qq", "-o", "/dev/null", "-P", roster, "-e", "trace=close", "-e",
                             "inject=close:error=EIO:when=" + std::to_string(when)},
                            arguments, input);
}

}  // namespace

TEST_F(BackupChain, AFailedCloseAfterTheFlushedWriteSaysTheChangeWasWritten) {
    std::string set = history[0];
    setSlotWord(set, 0, MISSION_WORD_OFFSET, 7);
    std::string saved = history[0];
    setSlotByte(saved, 1, RANK_OFFSET, 7);
    struct Case {
        std::vector<std::string> command;  // none for the editor
        std::string input;
        int status;
        std::string toldFirst;  // what standard error begins with
        std::string toldLast;   // and ends with
        std::string written;
    };
    const Case cases[] = {
        {{"set", "1", "missions=7"},
         "",
         3,
         "varnok-roster: set: the change was written; closing roster.dat failed: Input/output error\n",
         "",
         set},
        {{"restore", "3"},
         "",
         3,
         "varnok-roster: restore: the change was written; closing roster.dat failed: Input/output error\n",
         "",
         history[4]},
        // Slot 2's rank made CPT, and the save confirmed: the shell is told of the save, then of the failure.
        {{},
         "A\n2\nR\n8\nE\nY\nQ\n",
         EIO,
         "varnok-roster: saved pilot ",
         " in slot 2; backup: roster.dat.bak\nRuntime error 5: cannot close ./roster.dat (Input/output error)\n",
         saved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.empty() ? "the editor" : c.command.front());
        TempFolder run;
        std::filesystem::copy(folder.dir, run.dir, std::filesystem::copy_options::recursive);
        const BinaryRun failed = runWithTheLastCloseFailing(run.dir, c.command, c.input);
        EXPECT_EQ(failed.status, c.status);
        EXPECT_TRUE(failed.errors.starts_with(c.toldFirst)) << failed.errors;
        EXPECT_TRUE(failed.errors.ends_with(c.toldLast)) << failed.errors;
        EXPECT_TRUE(readFileBytes(run / "roster.dat") == c.written);
        EXPECT_TRUE(readFileBytes(run / "roster.dat.bak") == history[0]);
    }
}

namespace {

// strace's count (its "when") of the first call of call on a file whose path holds part (as
// strace -y shows it, between < and >), in a first traced run of the same run in a copy of dir.
int firstCallOn(const std::filesystem::path& dir, const std::vector<std::string>& arguments, const std::string& input,
                const std::string& call, const std::string& part) {
    TempFolder traced;
    TempFolder copy;
    std::filesystem::copy(dir, copy.dir, std::filesystem::copy_options::recursive);
    const std::string folder = std::filesystem::canonical(copy.dir).string();
    runBinaryWrapped(copy.dir, {"strace", "-f", "-qq", "-y", "-o", (traced / "trace").string(), "-e", "trace=" + call},
                     arguments, input);
    const std::string trace = readFileBytes(traced / "trace");
    int calls = 0;
    for (std::size_t at = 0, end = 0; at < trace.size(); at = end + 1) {
        end = std::min(trace.find('\n', at), trace.size());
        const std::string line = trace.substr(at, end - at);
        if (line.find(call + "(") == std::string::npos)
            continue;
        ++calls;
        // The folder is named by its own path; a file by its name in it.
        if (line.find("<" + (part.empty() ? folder + ">" : folder + "/" + part)) != std::string::npos)
            return calls;
    }
    return 0;
}

}  // namespace

TEST_F(BackupChain, AFailedFlushOrWriteOfAWriteSaysWhatItLeftAndLeavesNoTemporaryFile) {
    std::string saved = history[0];
    setSlotByte(saved, 1, RANK_OFFSET, 7);
    const std::vector<std::string> setMissions{"set", "1", "missions=7"};
    // The backup chain one place on, its newest the roster: what a backup left that could not be
    // flushed into the folder.
    std::vector<std::string> movedOn{history[0]};
    movedOn.insert(movedOn.end(), history.begin() + 1, history.end() - 1);
    struct Case {
        const char* what;
        std::vector<std::string> command;  // none for the editor
        std::string input;
        std::string call;
        std::string file;     // the part of the path of the failing call's file; empty for the folder
        std::string failure;  // strace's error, and "+" when every later call fails too
        int status;
        std::string toldFirst;  // what standard error begins with
        std::string toldLast;   // and ends with
        std::string roster;
        std::vector<std::string> backups;  // generations 0 on, empty when as they were
    };
    const std::string noBackup = "; nothing was written (--no-backup writes without it)\n";
    const Case cases[] = {
        {"the roster's flush", setMissions, "", "fsync", "roster.dat", "EIO", 3, "varnok-roster: set: cannot flush ",
         "; slot 1 had been written and was put back: the roster is as it was\n", history[0], movedOn},
        {"the put-back's flush", setMissions, "", "fsync", "roster.dat", "EIO+", 3, "varnok-roster: set: cannot flush ",
         "; slot 1 had been written and could not be put back: roster.dat.bak holds the roster as it was before this "
         "write\n",
         history[0], movedOn},
        {"the backup copy's flush",
         setMissions,
         "",
         "fsync",
         ".roster.dat.bak.tmp-",
         "EIO",
         3,
         "varnok-roster: set: .roster.dat.bak.tmp-",
         " could not be written (Input/output error)" + noBackup,
         history[0],
         {}},
        {"the backup copy's write",
         setMissions,
         "",
         "write",
         ".roster.dat.bak.tmp-",
         "ENOSPC",
         3,
         "varnok-roster: set: .roster.dat.bak.tmp-",
         " could not be written (No space left on device)" + noBackup,
         history[0],
         {}},
        {"the folder's flush", setMissions, "", "fsync", "", "EIO", 3,
         "varnok-roster: set: the game folder could not be flushed to the disk (Input/output error)" + noBackup, "",
         history[0], movedOn},
        // A save is not undone: the slot stays as written, and the shell hears of no save.
        {"the editor's flush",
         {},
         "A\n2\nR\n8\nE\nY\nQ\n",
         "fsync",
         "roster.dat",
         "EIO",
         EIO,
         "Runtime error 5: cannot flush ./roster.dat",
         "\n",
         saved,
         movedOn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder run;
        std::filesystem::copy(folder.dir, run.dir, std::filesystem::copy_options::recursive);
        const int when = firstCallOn(run.dir, c.command, c.input, c.call, c.file);
        ASSERT_GT(when, 0) << "no " << c.call << " on " << c.file;
        const bool later = c.failure.ends_with('+');
        const BinaryRun failed =
            runBinaryWrapped(run.dir,
                             {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + c.call, "-e",
                              "inject=" + c.call + ":error=" + c.failure.substr(0, c.failure.size() - (later ? 1 : 0)) +
                                  ":when=" + std::to_string(when) + (later ? "+" : "")},
                             c.command, c.input);
        EXPECT_EQ(failed.status, c.status);
        EXPECT_TRUE(failed.errors.starts_with(c.toldFirst)) << failed.errors;
        EXPECT_TRUE(failed.errors.ends_with(c.toldLast)) << failed.errors;
        EXPECT_EQ(failed.errors.find("saved"), std::string::npos) << failed.errors;
        EXPECT_TRUE(readFileBytes(run / "roster.dat") == c.roster);
        for (int n = 0; n < BACKUP_GENERATIONS; ++n)
            EXPECT_TRUE(
                readFileBytes(run / backupName(n)) ==
                (c.backups.empty() ? history : c.backups)[static_cast<std::size_t>(n) + (c.backups.empty() ? 1 : 0)])
                << n;
        for (const std::string& name : namesIn(run.dir))
            EXPECT_FALSE(name.starts_with(".roster.dat.bak.tmp-")) << name;
    }
}

namespace {

// What may stand under a backup's name and is no backup, made at path.
struct Stranger {
    const char* what;  // for the test's trace
    const char* kind;  // as the program names it
    void (*make)(const std::filesystem::path& path);
};
const Stranger FOLDER{"a folder", "a folder",
                      [](const std::filesystem::path& path) { std::filesystem::create_directories(path / "inside"); }};
const Stranger LINK_TO_NEWEST{"a link to backup 0", "a symbolic link", [](const std::filesystem::path& path) {
                                  std::filesystem::create_symlink("roster.dat.bak", path);
                              }};
const Stranger LINK_TO_ROSTER{"a link to the roster", "a symbolic link", [](const std::filesystem::path& path) {
                                  std::filesystem::create_symlink("roster.dat", path);
                              }};
const Stranger LINK_TO_OLDER{"a link to backup 1", "a symbolic link", [](const std::filesystem::path& path) {
                                 std::filesystem::create_symlink("roster.dat.bak.1", path);
                             }};
const Stranger DANGLING_LINK{"a dangling link", "a symbolic link", [](const std::filesystem::path& path) {
                                 std::filesystem::create_symlink("missing.dat", path);
                             }};
const Stranger FIFO{"a FIFO", "a FIFO",
                    [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }};

// Puts stranger in place of generation n of dir.
void putStranger(const std::filesystem::path& dir, int n, const Stranger& stranger) {
    std::filesystem::remove(dir / backupName(n));
    stranger.make(dir / backupName(n));
}

}  // namespace

TEST_F(BackupChain, RestoreSaysWhereTheBackupItPutBackIsKeptNow) {
    struct Case {
        int restored;
        std::optional<std::pair<int, Stranger>> stranger;
        std::optional<int> keptAs;  // none: only the roster holds it now
    };
    const Case cases[] = {
        {1, std::nullopt, 2},
        {0, std::nullopt, 1},
        // The tenth generation is dropped as the others move on.
        {9, std::nullopt, std::nullopt},
        // The chain ends just behind the restored backup, which is dropped in place of moving on.
        {1, std::pair{2, FOLDER}, std::nullopt},
        {0, std::pair{1, FOLDER}, std::nullopt},
        {0, std::pair{1, LINK_TO_NEWEST}, std::nullopt},
        {0, std::pair{1, FIFO}, std::nullopt},
        // Behind the end of the chain it stays where it was.
        {3, std::pair{2, FOLDER}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("restore " + std::to_string(c.restored) +
                     (c.stranger
                          ? " with " + std::string(c.stranger->second.kind) + " at " + backupName(c.stranger->first)
                          : std::string()));
        TempFolder run;
        std::filesystem::copy(folder.dir, run.dir, std::filesystem::copy_options::recursive);
        if (c.stranger)
            putStranger(run.dir, c.stranger->first, c.stranger->second);
        const BinaryRun restored = runBinary(run.dir, "", {"restore", std::to_string(c.restored)});
        ASSERT_EQ(restored.status, 0) << restored.errors;
        const std::string bytes = history[static_cast<std::size_t>(c.restored) + 1];
        EXPECT_TRUE(readFileBytes(run / "roster.dat") == bytes);
        EXPECT_TRUE(readFileBytes(run / "roster.dat.bak") == history[0]);
        EXPECT_TRUE(restored.errors.ends_with(
            "varnok-roster: restore: backup " + std::to_string(c.restored) + " is back in ./roster.dat (" +
            (c.keptAs ? "it is now backup " + std::to_string(*c.keptAs) : std::string("it is now only there")) +
            "); 'varnok-roster restore' undoes this\n"))
            << restored.errors;
        const std::map<int, std::string> generations = generationsIn(run.dir);
        for (const auto& [n, held] : generations)
            EXPECT_EQ(held == bytes, c.keptAs == n) << "generation " << n;
        if (c.stranger) {
            EXPECT_FALSE(generations.contains(c.stranger->first));
        }
    }
}

TEST_F(BackupChain, ALinkUnderABackupsNameIsNoBackupToRestoreWhateverItLeadsTo) {
    for (const Stranger& link : {LINK_TO_ROSTER, LINK_TO_NEWEST}) {
        SCOPED_TRACE(link.what);
        TempFolder run;
        std::filesystem::copy(folder.dir, run.dir, std::filesystem::copy_options::recursive);
        putStranger(run.dir, 1, link);
        const BinaryRun refused = runBinary(run.dir, "", {"restore", "1"});
        EXPECT_EQ(refused.status, 3);
        EXPECT_EQ(refused.errors,
                  "varnok-roster: restore: ./roster.dat.bak.1 is a symbolic link, not a backup; nothing was written\n");
        EXPECT_TRUE(readFileBytes(run / "roster.dat") == history[0]);
        EXPECT_TRUE(std::filesystem::is_symlink(run / backupName(1)));
    }
}

TEST_F(BackupChain, AnythingButAFileUnderTheNewestBackupsNameIsABackupThatCannotBeMade) {
    for (const Stranger& stranger : {LINK_TO_OLDER, LINK_TO_ROSTER, DANGLING_LINK, FIFO}) {
        SCOPED_TRACE(stranger.what);
        TempFolder run;
        std::filesystem::copy(folder.dir, run.dir, std::filesystem::copy_options::recursive);
        putStranger(run.dir, 0, stranger);
        const auto kind = std::filesystem::symlink_status(run / backupName(0)).type();
        const BinaryRun refused = setMissions(run.dir, 7);
        EXPECT_EQ(refused.status, 3);
        EXPECT_EQ(refused.errors, "varnok-roster: set: roster.dat.bak could not be replaced (it is " +
                                      std::string(stranger.kind) +
                                      ", not a backup); nothing was written (--no-backup writes without it)\n");
        EXPECT_TRUE(readFileBytes(run / "roster.dat") == history[0]);

        const BinaryRun written =
            runBinary(run.dir, "", {"-C", run.dir.string(), "set", "--no-backup", "1", "missions=7"});
        EXPECT_EQ(written.status, 0) << written.errors;
        EXPECT_TRUE(readFileBytes(run / "roster.dat") != history[0]);
        EXPECT_EQ(std::filesystem::symlink_status(run / backupName(0)).type(), kind);
        EXPECT_FALSE(std::filesystem::exists(run / "missing.dat"));
        for (int n = 1; n < BACKUP_GENERATIONS; ++n)
            EXPECT_TRUE(readFileBytes(run / backupName(n)) == history[static_cast<std::size_t>(n) + 1]) << n;
    }
}
