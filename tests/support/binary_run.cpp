#include "support/binary_run.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "support/child_process.h"
#include "support/scripted_session.h"
#include "tui/line_terminal.h"
#include "tui/screen.h"

namespace {

// Writes as much of text as the pipe to fd takes now, over and over; false once its reader is gone.
bool feedAgain(int fd, const std::string& text) {
    while (true) {
        const ssize_t put = ::write(fd, text.data(), text.size());
        if (put < 0)
            return errno == EAGAIN || errno == EINTR;
    }
}

// A program's standard input held open while it runs: the text written to it over and over
// (nothing when empty), and when the program is killed as waiting for more.
struct HeldInput {
    pid_t pid = -1;
    int fd = -1;
    std::string endless;
    std::chrono::steady_clock::time_point deadline;
};

// How long the next wait for the pipes may take: for ever, or up to the deadline of a held input,
// past which the program is killed.
int pollTimeout(const HeldInput* held, bool& killed) {
    if (held == nullptr || killed)
        return -1;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(held->deadline - std::chrono::steady_clock::now());
    if (left.count() > 0)
        return static_cast<int>(left.count()) + 1;
    ::kill(held->pid, SIGKILL);
    killed = true;
    return -1;
}

// Reads both pipes until each is closed, so that neither can fill up and stall the program; feeds
// a held input meanwhile.
void drain(int outFd, int errFd, std::string& out, std::string& err, const HeldInput* held = nullptr) {
    const bool feeding = held != nullptr && !held->endless.empty();
    if (feeding)
        ::fcntl(held->fd, F_SETFL, ::fcntl(held->fd, F_GETFL) | O_NONBLOCK);
    pollfd fds[3] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}, {feeding ? held->fd : -1, POLLOUT, 0}};
    std::string* sinks[2] = {&out, &err};
    int open = (outFd >= 0 ? 1 : 0) + (errFd >= 0 ? 1 : 0);
    bool killed = false;
    while (open > 0) {
        if (::poll(fds, 3, pollTimeout(held, killed)) < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("poll");
        }
        if (fds[2].fd >= 0 && fds[2].revents != 0 && !feedAgain(fds[2].fd, held->endless))
            fds[2].fd = -1;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
                continue;
            }
            sinks[i]->append(buffer, static_cast<std::size_t>(got));
        }
    }
}

// What a run's standard input gets after its first bytes when it is held open, and how long the
// program may take.
struct InputFeed {
    std::string endless;
    std::chrono::seconds limit;
};

// Where the program's standard output goes: a pipe the test reads, or one whose reader has gone.
enum class Output { read, readerGone };

// Runs argv (its first word found on PATH) in folder, as runBinary does, its output as output
// says and SIGPIPE as sigpipe says; as the user and group user when one is given.
BinaryRun runProgram(const std::filesystem::path& folder, const std::string& input, std::vector<std::string> argv,
                     const std::vector<std::string>& environment, Output output = Output::read,
                     Sigpipe sigpipe = Sigpipe::byDefault, std::optional<unsigned> user = std::nullopt,
                     const InputFeed* feed = nullptr) {
    int toChild[2];
    int fromChild[2];
    int errFromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0 || ::pipe2(errFromChild, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    std::vector<char*> pointers;
    for (std::string& argument : argv)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    std::vector<std::string> settings{DEFAULT_LOCALE};
    settings.insert(settings.end(), environment.begin(), environment.end());
    // A program that ends before reading all its input must not take the test run down with it.
    std::signal(SIGPIPE, SIG_IGN);
    if (output == Output::readerGone) {
        ::close(fromChild[0]);
        fromChild[0] = -1;
    }
    pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGPIPE, sigpipe == Sigpipe::ignored ? SIG_IGN : SIG_DFL);
        ::dup2(toChild[0], STDIN_FILENO);
        ::dup2(fromChild[1], STDOUT_FILENO);
        ::dup2(errFromChild[1], STDERR_FILENO);
        for (std::string& setting : settings)
            ::putenv(setting.data());
        if (user && (::setgroups(0, nullptr) != 0 || ::setgid(*user) != 0 || ::setuid(*user) != 0))
            ::_exit(126);
        if (::chdir(folder.c_str()) == 0)
            ::execvp(pointers[0], pointers.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    ::close(errFromChild[1]);
    // The input is far smaller than a pipe's buffer: writing it all first cannot block.
    std::size_t written = 0;
    while (written < input.size()) {
        ssize_t put = ::write(toChild[1], input.data() + written, input.size() - written);
        if (put <= 0)
            break;
        written += static_cast<std::size_t>(put);
    }
    BinaryRun run;
    if (feed) {
        const HeldInput held{.pid = pid,
                             .fd = toChild[1],
                             .endless = feed->endless,
                             .deadline = std::chrono::steady_clock::now() + feed->limit};
        drain(fromChild[0], errFromChild[0], run.output, run.errors, &held);
    }
    ::close(toChild[1]);
    if (!feed)
        drain(fromChild[0], errFromChild[0], run.output, run.errors);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

}  // namespace

BinaryRun runBinary(const std::filesystem::path& folder, const std::string& input,
                    const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    std::vector<std::string> argv{VARNOK_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runProgram(folder, input, std::move(argv), environment);
}

BinaryRun runBinaryAs(unsigned user, const std::filesystem::path& folder, const std::string& input,
                      const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    namespace fs = std::filesystem;
    constexpr fs::perms OPEN_TO_ALL = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec;
    // A build inside a private folder (a clone in mktemp -d) cannot be run by another user: a copy
    // of the program in a folder open to all can.
    std::optional<TempFolder> copyFolder;
    fs::path program = VARNOK_BINARY;
    if (!unprivilegedUserReaches(program.string())) {
        copyFolder.emplace();
        fs::permissions(copyFolder->dir, OPEN_TO_ALL);
        fs::copy_file(program, copyFolder->dir / program.filename());
        program = copyFolder->dir / program.filename();
        fs::permissions(program, OPEN_TO_ALL);
    }
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runProgram(folder, input, std::move(argv), environment, Output::read, Sigpipe::byDefault, user);
}

BinaryRun runBinaryWithoutReader(const std::filesystem::path& folder, const std::string& input,
                                 const std::vector<std::string>& arguments, Sigpipe sigpipe) {
    std::vector<std::string> argv{VARNOK_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runProgram(folder, input, std::move(argv), {}, Output::readerGone, sigpipe);
}

BinaryRun runBinaryOnOpenInput(const std::filesystem::path& folder, const std::string& start,
                               const std::string& endless, const std::vector<std::string>& arguments,
                               std::chrono::seconds limit) {
    std::vector<std::string> argv{VARNOK_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const InputFeed feed{.endless = endless, .limit = limit};
    return runProgram(folder, start, std::move(argv), {}, Output::read, Sigpipe::byDefault, std::nullopt, &feed);
}

BinaryRun runBinaryWrapped(const std::filesystem::path& folder, const std::vector<std::string>& wrapper,
                           const std::vector<std::string>& arguments, const std::string& input) {
    std::vector<std::string> argv = wrapper;
    argv.emplace_back(VARNOK_BINARY);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // LeakSanitizer cannot work under ptrace, and would end every traced run of a sanitized build.
    return runProgram(folder, input, std::move(argv), {"ASAN_OPTIONS=detect_leaks=0"});
}

namespace {

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

namespace {

// Runs the shell command line in folder with its standard output and error in files, then read.
BinaryRun runShellCommand(const std::filesystem::path& folder, const std::string& line,
                          const std::string& redirection) {
    const std::filesystem::path out = folder / "stdout.txt";
    const std::filesystem::path err = folder / "stderr.txt";
    const std::string command = "cd '" + folder.string() + "' && " + DEFAULT_LOCALE + " " + HANG_LIMIT + line + " >'" +
                                out.string() + "' 2>'" + err.string() + "' " + redirection;
    const int waitStatus = std::system(command.c_str());
    BinaryRun run;
    run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    run.signal = WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0;
    run.output = fileText(out);
    run.errors = fileText(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}

}  // namespace

BinaryRun runBinaryRedirected(const std::filesystem::path& folder, const std::string& redirection,
                              const std::string& arguments) {
    return runShellCommand(folder, "'" VARNOK_BINARY "' " + arguments, redirection);
}

BinaryRun runBashLine(const std::filesystem::path& folder, const std::string& line) {
    const std::filesystem::path script = folder / "line.sh";
    std::ofstream(script) << line << "\n";
    BinaryRun run = runShellCommand(folder, "env VARNOK='" VARNOK_BINARY "' bash '" + script.string() + "'", "");
    std::filesystem::remove(script);
    return run;
}

std::vector<std::string> screenDumps(const std::string& output) {
    std::vector<std::string> dumps;
    const std::string separator = std::string(varnok::SCREEN_DUMP_SEPARATOR) + "\n";
    for (std::size_t start = 0, end; (end = output.find(separator, start)) != std::string::npos;
         start = end + separator.size())
        dumps.push_back(output.substr(start, end - start));
    return dumps;
}

std::string dumpOf(const std::vector<std::string>& rows) {
    std::string text;
    for (std::size_t row = 0; row < static_cast<std::size_t>(varnok::SCREEN_ROWS); ++row)
        text += (row < rows.size() ? rows[row] : "") + "\n";
    return text;
}

std::string separatedDumpOf(const std::vector<std::string>& rows) {
    return dumpOf(rows) + varnok::SCREEN_DUMP_SEPARATOR + "\n";
}
