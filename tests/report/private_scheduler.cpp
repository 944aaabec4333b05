#include "report/private_scheduler.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

using namespace varnok;

namespace {

using namespace std::chrono_literals;

constexpr auto START_TIMEOUT = 10s;
constexpr auto STOP_TIMEOUT = 5s;
constexpr auto FILE_TIMEOUT = 10s;
constexpr auto POLL_STEP = 10ms;

// The test queue's device: copies the job (a file argument, or standard input) to the path of its
// URI, whole or not at all. A backend of mode 0700 owned by root is run as root.
constexpr std::string_view COPY_BACKEND = R"(#!/bin/sh
[ $# -eq 0 ] && exit 0
out=${DEVICE_URI#copyjob:}
if [ -n "$6" ]; then cat "$6"; else cat; fi > "$out.part" && mv "$out.part" "$out"
)";

sockaddr_un socketAddress(const std::filesystem::path& socket) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    return address;
}

bool acceptsConnections(const std::filesystem::path& socket) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const sockaddr_un address = socketAddress(socket);
    bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

bool hasEnded(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

void makeFolders(const std::filesystem::path& dir) {
    for (const char* sub : {"root", "spool/tmp", "cache", "state", "log", "client", "bin/backend", "bin/daemon"})
        std::filesystem::create_directories(dir / sub);
}

void writeConfiguration(const std::filesystem::path& dir, std::string_view printersConf) {
    const std::string d = dir.string();
    writeFileBytes(dir / "root/cupsd.conf", "Listen " + d + "/cups.sock\nBrowsing No\nWebInterface No\nLogLevel warn\n");
    writeFileBytes(dir / "root/cups-files.conf",
                   "ServerRoot " + d + "/root\nRequestRoot " + d + "/spool\nTempDir " + d + "/spool/tmp\n" +
                       "CacheDir " + d + "/cache\nStateDir " + d + "/state\nServerBin " + d + "/bin\n" +
                       "AccessLog " + d + "/log/access_log\nErrorLog " + d + "/log/error_log\n" +
                       "PageLog " + d + "/log/page_log\n");
    writeFileBytes(dir / "root/printers.conf", std::string(printersConf));
    writeFileBytes(dir / "bin/backend/copyjob", std::string(COPY_BACKEND));
    std::filesystem::permissions(dir / "bin/backend/copyjob", std::filesystem::perms::owner_all);
    // The scheduler starts every backend through its helper; a raw queue needs no filter at all.
    std::filesystem::create_symlink("/usr/lib/cups/daemon/cups-exec", dir / "bin/daemon/cups-exec");
}

} // namespace

bool cupsdInstalled() { return ::access(CUPSD_PATH, X_OK) == 0; }

std::string defaultQueueConfig(const std::filesystem::path& printedPath, bool accepting) {
    return "<DefaultPrinter lpt1>\nDeviceURI copyjob:" + printedPath.string() + "\nState Idle\nAccepting " +
           (accepting ? "Yes" : "No") + "\n</DefaultPrinter>\n";
}

std::string twoQueueConfig(const std::filesystem::path& defaultPrinted, const std::filesystem::path& otherPrinted) {
    return defaultQueueConfig(defaultPrinted) + "<Printer other>\nDeviceURI copyjob:" + otherPrinted.string() +
           "\nState Idle\nAccepting Yes\n</Printer>\n";
}

SilentServer::SilentServer() : fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    const sockaddr_un address = socketAddress(socketPath());
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, SOMAXCONN) != 0)
        ADD_FAILURE() << "cannot listen on " << socketPath() << ": " << std::strerror(errno);
}

SilentServer::~SilentServer() {
    if (fd >= 0)
        ::close(fd);
}

::testing::AssertionResult PrivateScheduler::start(std::string_view printersConf) {
    makeFolders(folder.dir);
    writeConfiguration(folder.dir, printersConf);
    const std::string cupsdConf = (folder / "root/cupsd.conf").string();
    const std::string filesConf = (folder / "root/cups-files.conf").string();
    const std::string output = (folder / "log/cupsd_output").string();
    char* argv[] = {const_cast<char*>(CUPSD_PATH), const_cast<char*>("-f"), const_cast<char*>("-c"),
                    const_cast<char*>(cupsdConf.c_str()), const_cast<char*>("-s"),
                    const_cast<char*>(filesConf.c_str()), nullptr};
    char* envp[] = {const_cast<char*>("PATH=/usr/sbin:/usr/bin:/sbin:/bin"), const_cast<char*>("LANG=C"), nullptr};
    pid = ::fork();
    if (pid == 0) {
        // A test process that is killed (a timeout) takes its scheduler with it.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        int in = ::open("/dev/null", O_RDONLY);
        int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0)
            ::_exit(127);
        ::execve(CUPSD_PATH, argv, envp);
        ::_exit(127);
    }
    if (pid < 0) {
        pid = -1;
        return ::testing::AssertionFailure() << "cannot start " << CUPSD_PATH << ": " << std::strerror(errno);
    }
    const auto deadline = std::chrono::steady_clock::now() + START_TIMEOUT;
    while (!acceptsConnections(socketPath())) {
        if (hasEnded(pid)) {
            pid = -1;
            return ::testing::AssertionFailure() << "cupsd ended at start:\n"
                                                 << readFileBytes(output) << errorLog();
        }
        if (std::chrono::steady_clock::now() > deadline)
            return ::testing::AssertionFailure() << "cupsd did not listen within 10 s:\n" << errorLog();
        std::this_thread::sleep_for(POLL_STEP);
    }
    return ::testing::AssertionSuccess();
}

void PrivateScheduler::stop() {
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + STOP_TIMEOUT;
    while (!hasEnded(pid)) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(POLL_STEP);
    }
    pid = -1;
}

PrivateScheduler::~PrivateScheduler() { stop(); }

std::string PrivateScheduler::errorLog() const { return readFileBytes(folder / "log/error_log"); }

std::string waitForFile(const std::filesystem::path& path) {
    const auto deadline = std::chrono::steady_clock::now() + FILE_TIMEOUT;
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(POLL_STEP);
    return readFileBytes(path);
}

PrintServerEnvironment::PrintServerEnvironment(const std::filesystem::path& socket,
                                               const std::filesystem::path& clientFolder) {
    for (std::size_t i = 0; i < std::size(NAMES); ++i) {
        if (const char* value = std::getenv(NAMES[i])) {
            saved[i] = value;
            wasSet[i] = true;
        }
        ::unsetenv(NAMES[i]);
    }
    std::filesystem::create_directories(clientFolder);
    ::setenv("CUPS_SERVER", socket.c_str(), 1);
    ::setenv("CUPS_SERVERROOT", clientFolder.c_str(), 1);
    ::setenv("HOME", clientFolder.c_str(), 1);
}

PrintServerEnvironment::~PrintServerEnvironment() {
    for (std::size_t i = 0; i < std::size(NAMES); ++i) {
        if (wasSet[i])
            ::setenv(NAMES[i], saved[i].c_str(), 1);
        else
            ::unsetenv(NAMES[i]);
    }
}
