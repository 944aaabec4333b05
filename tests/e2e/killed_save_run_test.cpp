// The real program killed at random moments while it saves, over and over: the roster must hold,
// slot by slot, either what it held before or one whole save, and the backup one whole roster.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

constexpr int RUNS = 40;
constexpr int SAVES_PER_RUN = 25;
constexpr int EDITED_SLOT = 1;
constexpr int LONGEST_DELAY_US = 40000;
constexpr int SIGNALS[] = {SIGKILL, SIGTERM, SIGHUP};

// What save number `save` of run `run` writes: a name and a total score of its own, far apart in
// the slot, so that half of one save and half of another could not pass for a whole one.
std::string nameOf(int run, int save) {
    char text[32];
    std::snprintf(text, sizeof text, "Run %02d save %02d", run, save);
    return text;
}
std::uint16_t totalOf(int run, int save) { return static_cast<std::uint16_t>(1000 + run * 100 + save); }

std::string rosterAfter(const std::string& before, int run, int save) {
    std::string roster = before;
    setPilotName(roster, EDITED_SLOT, nameOf(run, save));
    setSlotWord(roster, EDITED_SLOT, TOTAL_SCORE_OFFSET, totalOf(run, save));
    return roster;
}

// The player's lines for one run: pick slot 2, rename the pilot, set the total score, save; again and again.
std::string inputOf(int run) {
    std::string input;
    for (int save = 0; save < SAVES_PER_RUN; ++save)
        input += "A\n2\nN\n" + nameOf(run, save) + "\nT\n" + std::to_string(totalOf(run, save)) + "\nE\nY\n";
    return input + "Q\n";
}

// Starts the program in folder with input waiting on its standard input, lets it run for delay,
// then sends it signal (a program that has ended by then is left as it was).
void runAndKill(const std::filesystem::path& folder, const std::string& input, int delayUs, int signal) {
    int toChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    // Written before the program starts, so that its end can never break the pipe under us.
    if (::write(toChild[1], input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        throw std::runtime_error("the input does not fit the pipe");
    ::close(toChild[1]);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int nowhere = ::open("/dev/null", O_WRONLY);
        ::dup2(toChild[0], STDIN_FILENO);
        ::dup2(nowhere, STDOUT_FILENO);
        ::dup2(nowhere, STDERR_FILENO);
        if (::chdir(folder.c_str()) == 0)
            ::execl(VARNOK_BINARY, VARNOK_BINARY, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::usleep(static_cast<useconds_t>(delayUs));
    ::kill(pid, signal);  // still unreaped, so the pid cannot belong to anyone else yet
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "exit status " << WEXITSTATUS(status);
}

}  // namespace

TEST(KilledSaveRun, EverySlotHoldsItsOldBytesOrOneWholeSaveAndTheBackupOneWholeRoster) {
    TempFolder folder;
    std::string roster = noiseRoster(41, SLOT_COUNT * SLOT_SIZE + 9);
    writeFileBytes(folder / "roster.dat", roster);
    std::string backup;  // none yet
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> delay(0, LONGEST_DELAY_US);
    std::uniform_int_distribution<std::size_t> signalIndex(0, std::size(SIGNALS) - 1);

    for (int run = 0; run < RUNS; ++run) {
        const int signal = SIGNALS[signalIndex(random)];
        runAndKill(folder.dir, inputOf(run), delay(random), signal);

        std::vector<std::string> allowed{roster};
        for (int save = 0; save < SAVES_PER_RUN; ++save)
            allowed.push_back(rosterAfter(roster, run, save));
        const std::string now = readFileBytes(folder / "roster.dat");
        const auto match = std::find(allowed.begin(), allowed.end(), now);
        ASSERT_NE(match, allowed.end()) << "run " << run << ", signal " << signal;

        if (std::filesystem::exists(folder / "roster.dat.bak")) {
            const std::string backupNow = readFileBytes(folder / "roster.dat.bak");
            ASSERT_TRUE(backupNow == backup || backupNow == roster) << "run " << run << ", signal " << signal;
            backup = backupNow;
        }
        // A save that reached the disk was made after its backup.
        if (match != allowed.begin()) {
            ASSERT_EQ(backup, roster) << "run " << run;
        }
        roster = now;
    }
}
