/*
 * Forks a child that runs a caller's function and reports through a pipe, while the parent
 * collects the bytes in slices of waiting. End of file on the pipe is the sign that the work is
 * over, and the child is then reaped. A pid above 0 marks the one object that owes the child a
 * kill and a waitpid, so moving, stopping and destroying all hinge on it.
 */
#include "base/child_task.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>

#include "base/failure.h"
#include "base/system_calls.h"

namespace varnok {

ChildTask::ChildTask(ChildTask&& other) noexcept
    : pid(std::exchange(other.pid, -1)), reports(std::move(other.reports)), received(std::move(other.received)),
      ended(other.ended) {}

ChildTask& ChildTask::operator=(ChildTask&& other) noexcept {
    if (this != &other) {
        // The child held so far has to be reaped before its pid is overwritten, or it would run on
        // with nobody to wait for it.
        stopChildTask(*this);
        pid = std::exchange(other.pid, -1);
        reports = std::move(other.reports);
        received = std::move(other.received);
        ended = other.ended;
    }
    return *this;
}

ChildTask::~ChildTask() { stopChildTask(*this); }

namespace {

// The child: it must not outlive the program, and the keyboard's signals are the program's to act on.
[[noreturn]] void runInChild(const std::function<void(const CheckedFile&)>& work, int toParent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    int status = 0;
    try {
        const CheckedFile pipe{toParent, "the report to the program"};
        work(pipe);
    } catch (...) {
        status = 1;
    }
    ::_exit(status);
}

}  // namespace

ChildTask startChildTask(const std::function<void(const CheckedFile& toParent)>& work) {
    int ends[2];
    // End of file comes only once every copy of the write end is closed, hence the parent's close
    // after the fork and O_CLOEXEC against programs started by exec.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        failWithErrno("make", "a pipe");
    ChildTask task;
    task.reports = CheckedFile{ends[0], "the child process's report"};
    task.pid = ::fork();
    if (task.pid == 0) {
        ::close(ends[0]);
        runInChild(work, ends[1]);
    }
    ::close(ends[1]);
    if (task.pid < 0)
        failWithErrno("start", "a child process");
    return task;
}

bool awaitChildTask(ChildTask& task, std::chrono::milliseconds wait) {
    if (task.ended)
        return true;
    pollfd input{.fd = task.reports.fd, .events = POLLIN, .revents = 0};
    const int ready = ::poll(&input, 1, static_cast<int>(wait.count()));
    // A signal cuts the wait short: the caller looks at what it asked for and waits again.
    if (ready < 0 && errno == EINTR)
        return false;
    if (ready < 0)
        failWithErrno("wait for", task.reports.path);
    if (ready == 0)
        return false;
    // One call takes at most 4096 bytes, so a report of 10000 needs at least three calls before
    // the one that sees the end.
    char buffer[4096];
    const ssize_t got = ::read(task.reports.fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
        return false;
    if (got < 0)
        failWithErrno("read", task.reports.path);
    if (got == 0) {
        stopChildTask(task);
        task.ended = true;
        return true;
    }
    task.received.append(buffer, static_cast<std::size_t>(got));
    return false;
}

void stopChildTask(ChildTask& task) {
    // kill with -1 or 0 would signal whole groups of processes, not one child.
    if (task.pid <= 0)
        return;
    ::kill(task.pid, SIGKILL);
    retryInterrupted([&] { return ::waitpid(task.pid, nullptr, 0); });
    task.pid = -1;
}

}  // namespace varnok
