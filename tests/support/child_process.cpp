/*
 * Forks work off from the test process and carries its text back through a pipe, so whatever the
 * work does to its memory, limits or user id ends with the child. The check of what another user
 * can reach relies on this under root, since root once given up cannot be regained.
 */
#include "support/child_process.h"

#include <cstdio>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "base/failure.h"

std::string inChild(const std::function<std::string()>& work) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::string said;
        try {
            said = work();
        } catch (const varnok::IoFailure& failure) {
            said = "IoFailure " + std::to_string(failure.code);
        }
        const ssize_t ignored = ::write(pipeFds[1], said.data(), said.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string said;
    char buffer[4096];
    // Reads to the end before waiting, so a child with more to say than the pipe holds cannot
    // stall; the loop ends only because the parent's own write end is closed above.
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? said : "child ended by a signal";
}

long residentPeakKb() {
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word;) {
        if (word == "VmHWM:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return -1;
}

bool unprivilegedUserReaches(const std::string& path) {
    if (::geteuid() != 0)
        return ::access(path.c_str(), X_OK) == 0;
    return inChild([&] {
               // The group changes first: once the user is no longer root, setgid would be
               // refused.
               if (::setgid(UNPRIVILEGED_ID) != 0 || ::setuid(UNPRIVILEGED_ID) != 0)
                   return std::string("no user to run as");
               return std::string(::access(path.c_str(), X_OK) == 0 ? "reached" : "unreachable");
           }) == "reached";
}

std::string commandOutput(const std::string& command) {
    std::FILE* pipe = ::popen(command.c_str(), "r");
    std::string read;
    for (int c; pipe && (c = std::fgetc(pipe)) != EOF;)
        read += static_cast<char>(c);
    if (pipe)
        ::pclose(pipe);
    return read;
}
