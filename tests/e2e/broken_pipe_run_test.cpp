// The real program in line mode when the reader of its screen dumps has gone away.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "support/roster_builder.h"
#include "support/scripted_session.h"

namespace {

struct EndedRun {
    int status = -1;  // the exit status, or -1 when a signal ended it
    int signal = 0;
    std::string errors;
};

// Runs the program in folder with input from a file and its standard output on a pipe whose
// reader is closed before the program starts, so that its first write finds no reader.
EndedRun runWithoutReader(const TempFolder& folder, const std::string& input) {
    writeFileBytes(folder / "input.txt", input);
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    ::close(pipeEnds[0]);
    pid_t pid = ::fork();
    if (pid == 0) {
        // The program must keep itself alive: it does not get a SIGPIPE already ignored.
        std::signal(SIGPIPE, SIG_DFL);
        int in = ::open((folder / "input.txt").c_str(), O_RDONLY);
        int err = ::open((folder / "errors.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || err < 0 || ::dup2(in, STDIN_FILENO) < 0 || ::dup2(pipeEnds[1], STDOUT_FILENO) < 0 ||
            ::dup2(err, STDERR_FILENO) < 0 || ::chdir(folder.dir.c_str()) != 0)
            ::_exit(127);
        ::execl(VARNOK_BINARY, VARNOK_BINARY, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EndedRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.errors = readFileBytes(folder / "errors.txt");
    return run;
}

}  // namespace

TEST(BrokenPipeRun, AFailedScreenWriteStopsWithRuntimeError32AndSavesNothing) {
    TempFolder folder;
    const std::string roster = noiseRoster(8);
    writeFileBytes(folder / "roster.dat", roster);
    EndedRun run = runWithoutReader(folder, "A\n2\nR\n8\nE\nY\nQ\n");
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 32);
    EXPECT_EQ(run.errors, "Runtime error 32: cannot write the screen (Broken pipe)\n");
    EXPECT_EQ(readFileBytes(folder / "roster.dat"), roster);
}
