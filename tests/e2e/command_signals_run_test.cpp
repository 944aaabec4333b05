// The real program's commands told to stop by SIGINT or SIGTERM: they end with 128 + the signal and
// one line, whether they wait for their input or a lock, or are in the middle of writing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include "support/binary_run.h"
#include "support/foreign_lock.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

// A signal, its name, the status it ends a command with and the last word of its line.
struct StopSignal {
    int number;
    const char* name;
    int status;
    const char* word;
};
constexpr StopSignal STOP_SIGNALS[] = {{SIGINT, "SIGINT", 130, "interrupted"}, {SIGTERM, "SIGTERM", 143, "terminated"}};

// The system call pid waits in and its first argument, or none while it runs.
std::optional<std::pair<long, long>> waitingCall(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    std::string first;
    if (!(in >> number >> first))
        return std::nullopt;
    return std::pair{number, std::stol(first, nullptr, 16)};
}

// Waits until pid waits in a call that waiting accepts; false when it never does.
template <typename Accept>
bool waitUntilWaiting(pid_t pid, Accept accept) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (const auto call = waitingCall(pid); call && accept(call->first, call->second))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool readingStandardInput(long number, long fd) { return number == SYS_read && fd == STDIN_FILENO; }
// The lock is tried again and again, with a sleep between the tries.
bool sleeping(long number, long) { return number == SYS_nanosleep || number == SYS_clock_nanosleep; }

// A command started in folder with its standard input a pipe the test keeps open, its output and
// errors in files of a folder of their own; wrapper, when given, runs it (strace).
struct StartedCommand {
    TempFolder outputs;
    pid_t pid = -1;
    int input = -1;

    StartedCommand(const std::filesystem::path& folder, const std::vector<std::string>& words,
                   const std::vector<std::string>& wrapper = {}) {
        int toChild[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        std::vector<std::string> argv = wrapper;
        argv.emplace_back(VARNOK_BINARY);
        argv.insert(argv.end(), words.begin(), words.end());
        std::vector<char*> pointers;
        for (std::string& word : argv)
            pointers.push_back(word.data());
        pointers.push_back(nullptr);
        // LeakSanitizer cannot work under ptrace: a wrapped run goes without it.
        std::vector<std::string> environment;
        for (char** variable = environ; *variable != nullptr; ++variable)
            if (wrapper.empty() || !std::string_view(*variable).starts_with("ASAN_OPTIONS="))
                environment.emplace_back(*variable);
        if (!wrapper.empty())
            environment.emplace_back("ASAN_OPTIONS=detect_leaks=0");
        std::vector<char*> variables;
        for (std::string& variable : environment)
            variables.push_back(variable.data());
        variables.push_back(nullptr);
        const std::string out = (outputs / "out").string();
        const std::string err = (outputs / "err").string();
        pid = ::fork();
        if (pid == 0) {
            const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (outFd < 0 || errFd < 0 || ::dup2(toChild[0], STDIN_FILENO) < 0 || ::dup2(outFd, STDOUT_FILENO) < 0 ||
                ::dup2(errFd, STDERR_FILENO) < 0 || ::chdir(folder.c_str()) != 0)
                ::_exit(127);
            ::execvpe(pointers[0], pointers.data(), variables.data());
            ::_exit(127);
        }
        ::close(toChild[0]);
        input = toChild[1];
    }
    // Sends signal and gives the exit status, -1 when a signal ended the program.
    int stop(int signal) {
        ::kill(pid, signal);  // still unreaped, so the pid cannot belong to anyone else yet
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Waits for the program's end and gives its exit status, -1 when a signal ended it.
    int wait() {
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string errors() const { return readFileBytes(outputs / "err"); }
    std::string output() const { return readFileBytes(outputs / "out"); }
    ~StartedCommand() {
        ::close(input);
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    StartedCommand(const StartedCommand&) = delete;
    StartedCommand& operator=(const StartedCommand&) = delete;
};

// The process that strace's trace shows stopped by SIGSTOP, once it is; none when it never is.
std::optional<pid_t> stoppedIn(const std::filesystem::path& trace) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        std::istringstream lines(readFileBytes(trace));
        for (std::string line; std::getline(lines, line);)
            if (line.find("--- stopped by SIGSTOP ---") != std::string::npos)
                return static_cast<pid_t>(std::stol(line));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

}  // namespace

TEST(CommandSignalsRun, ACommandWaitingForItsInputOrALockEndsWithTheSignalsStatusAndWritesNothing) {
    struct Case {
        std::vector<std::string> words;
        bool rosterLocked;
        bool (*waiting)(long, long);
    };
    const Case cases[] = {
        {.words = {"apply", "-"}, .rosterLocked = false, .waiting = readingStandardInput},
        {.words = {"set", "2", "rank=CPT"}, .rosterLocked = true, .waiting = sleeping},
        {.words = {"list"}, .rosterLocked = true, .waiting = sleeping},
    };
    for (const Case& c : cases) {
        for (const StopSignal& signal : STOP_SIGNALS) {
            SCOPED_TRACE(c.words.front() + " " + signal.word);
            TempFolder folder;
            writeFileBytes(folder / "roster.dat", noiseRoster(23));
            std::optional<ForeignLock> lock;
            if (c.rosterLocked)
                lock.emplace(folder / "roster.dat");
            StartedCommand command(folder.dir, c.words);
            ASSERT_TRUE(waitUntilWaiting(command.pid, c.waiting));
            EXPECT_EQ(command.stop(signal.number), signal.status);
            EXPECT_EQ(command.errors(), "varnok-roster: " + c.words.front() + ": " + signal.word + "\n");
            EXPECT_EQ(command.output(), "");
            EXPECT_EQ(readFileBytes(folder / "roster.dat"), noiseRoster(23));
            EXPECT_EQ(namesIn(folder.dir), std::set<std::string>{"roster.dat"});
        }
    }
}

TEST(CommandSignalsRun, ASignalAtAnyStepOfAWriteActsOnceTheBackupAndTheWriteAreWhole) {
    const std::string before = noiseRoster(29);
    TempFolder uninterrupted;
    writeFileBytes(uninterrupted / "roster.dat", before);
    ASSERT_EQ(runBinary(uninterrupted.dir, "", {"set", "1", "missions=7"}).status, 0);
    const std::string written = readFileBytes(uninterrupted / "roster.dat");
    ASSERT_NE(written, before);
    // The calls of the backup and the write, each a step at which the signal comes: its copies'
    // flushes and renames, the slot's write and its flush. (Plain writes are left out: a
    // sanitizer's start makes many of them, before any command runs.)
    for (const char* call : {"fsync", "rename", "pwrite64"}) {
        for (const StopSignal& signal : STOP_SIGNALS) {
            for (int step = 1;; ++step) {
                SCOPED_TRACE(std::string(call) + " " + std::to_string(step) + " " + signal.word);
                TempFolder folder;
                TempFolder traced;
                writeFileBytes(folder / "roster.dat", before);
                const BinaryRun run = runBinaryWrapped(
                    folder.dir,
                    {"strace", "-f", "-qq", "-o", (traced / "trace").string(), "-e", std::string("trace=") + call, "-e",
                     std::string("inject=") + call + ":signal=" + signal.name + ":when=" + std::to_string(step)},
                    {"set", "1", "missions=7"});
                if (readFileBytes(traced / "trace").find(std::string("--- ") + signal.name) == std::string::npos) {
                    EXPECT_EQ(run.status, 0) << run.errors;
                    EXPECT_GT(step, 1) << "the write makes no " << call;
                    break;
                }
                EXPECT_EQ(run.status, signal.status) << run.errors;
                EXPECT_EQ(run.errors, std::string("varnok-roster: set: ") + signal.word + "\n");
                EXPECT_TRUE(readFileBytes(folder / "roster.dat") == written);
                EXPECT_TRUE(readFileBytes(folder / "roster.dat.bak") == before);
                EXPECT_EQ(namesIn(folder.dir), (std::set<std::string>{"roster.dat", "roster.dat.bak"}));
            }
        }
    }
}

TEST(CommandSignalsRun, AChangeAnotherProgramMakesWhileTheBackupIsMadeSurvivesTheWrite) {
    const std::string before = noiseRoster(31);
    // The simulation, which never locks, writes the same slot's total score meanwhile.
    std::string changed = before;
    setSlotWord(changed, 0, TOTAL_SCORE_OFFSET, 4321);
    TempFolder undisturbed;
    writeFileBytes(undisturbed / "roster.dat", changed);
    ASSERT_EQ(runBinary(undisturbed.dir, "", {"set", "1", "missions=7"}).status, 0);

    TempFolder folder;
    TempFolder traced;
    writeFileBytes(folder / "roster.dat", before);
    // Stopped at the rename that puts its backup in place: after the read that tells it what
    // changes, before the read its write rests on.
    StartedCommand command(folder.dir, {"set", "1", "missions=7"},
                           {"strace", "-f", "-qq", "-o", (traced / "trace").string(), "-e", "trace=rename", "-e",
                            "inject=rename:signal=SIGSTOP:when=1"});
    const std::optional<pid_t> stopped = stoppedIn(traced / "trace");
    ASSERT_TRUE(stopped) << "the command never stopped at its backup's rename";
    writeFileBytes(folder / "roster.dat", changed);
    ::kill(*stopped, SIGCONT);
    EXPECT_EQ(command.wait(), 0) << command.errors();
    EXPECT_TRUE(readFileBytes(folder / "roster.dat") == readFileBytes(undisturbed / "roster.dat"));
    EXPECT_TRUE(readFileBytes(folder / "roster.dat.bak") == before);
}
