#include "report/private_scheduler.h"

#include <fcntl.h>
#include <poll.h>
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
#include <vector>

using namespace varnok;

namespace {

using namespace std::chrono_literals;

// The waits for the scheduler and for what it prints end as soon as they are met: their bounds
// only catch a hang, and are generous for a busy machine.
constexpr auto START_TIMEOUT = 60s;
// Running out of this one is no test failure: stop() then kills the scheduler.
constexpr auto STOP_TIMEOUT = 5s;
constexpr auto FILE_TIMEOUT = 60s;
// Also the relay's poll timeout, so it bounds how long an idle relay takes to see that it must
// stop.
constexpr auto POLL_STEP = 10ms;

// The test queue's device: copies the job (a file argument, or standard input) to the path of its
// URI, whole or not at all. A backend of mode 0700 owned by root is run as root.
constexpr std::string_view COPY_BACKEND = R"(#!/bin/sh
[ $# -eq 0 ] && exit 0
out=${DEVICE_URI#copyjob:}
if [ -n "$6" ]; then cat "$6"; else cat; fi > "$out.part" && mv "$out.part" "$out"
)";

// The test's filter: passes its input (a file argument, or standard input) on.
constexpr std::string_view PASSING_FILTER = R"(#!/bin/sh
exec cat ${6:+"$6"}
)";

// The test's printer description but for its filter: a make and model, and the one page size
// every description must have.
constexpr std::string_view DESCRIPTION_HEAD = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PLAIN.PPD"
*Manufacturer: "Test"
*Product: "(Plain Text Printer)"
*ModelName: "Test Plain Text Printer"
*ShortNickName: "Test Plain Text Printer"
*NickName: "Test Plain Text Printer"
*PSVersion: "(3010.000) 0"
*OpenUI *PageSize/Media Size: PickOne
*DefaultPageSize: A4
*PageSize A4/A4: ""
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
)PPD";

// Where cups-filters puts its filters and its generic PDF printer's description.
constexpr const char* SYSTEM_FILTERS = "/usr/lib/cups/filter";
constexpr const char* GENERIC_PDF_DESCRIPTION = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

// The structure starts zeroed and the copy leaves out the last byte, so sun_path stays terminated.
// It holds 107 bytes and the terminator on Linux, so the temporary folders need short paths.
sockaddr_un socketAddress(const std::filesystem::path& socket) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    return address;
}

// A socket file can exist before its server listens, so only a completed connect counts. The
// connection is closed again at once and nothing is sent on it.
bool acceptsConnections(const std::filesystem::path& socket) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const sockaddr_un address = socketAddress(socket);
    bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// Also reaps the child, so it can be true only once for a process. After that the number may
// belong to another process: callers set pid to -1 and must not signal it again.
bool hasEnded(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

// Must run before the configuration is written and before the fork: the files go into these
// folders, and the child opens its output file in log.
void makeFolders(const std::filesystem::path& dir) {
    for (const char* sub :
         {"root/ppd", "spool/tmp", "cache", "state", "log", "client", "bin/backend", "bin/daemon", "bin/filter"})
        std::filesystem::create_directories(dir / sub);
    // A scheduler started by root runs its filters as the user lp, who must reach them.
    std::filesystem::permissions(dir, std::filesystem::perms::others_exec | std::filesystem::perms::group_exec,
                                 std::filesystem::perm_options::add);
}

// The filters: the test's own, and the system's, which the generic PDF printer needs.
void writeFilters(const std::filesystem::path& dir) {
    writeFileBytes(dir / "bin/filter/passdocument", std::string(PASSING_FILTER));
    std::filesystem::permissions(dir / "bin/filter/passdocument",
                                 std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                     std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                     std::filesystem::perms::others_exec);
    // With an error code a missing system folder gives an empty loop instead of an exception, and
    // the test's own filter still works.
    std::error_code none;
    for (const auto& filter : std::filesystem::directory_iterator(SYSTEM_FILTERS, none))
        std::filesystem::create_symlink(filter.path(), dir / "bin/filter" / filter.path().filename());
}

// Every path given to the scheduler lies under dir, which keeps it off the system's queues, spool
// and logs. ServerBin is dir/bin, so backends and filters are looked up there and nowhere else.
void writeConfiguration(const std::filesystem::path& dir, std::string_view printersConf,
                        const std::vector<PrinterDescription>& descriptions, std::string_view classesConf) {
    const std::string d = dir.string();
    writeFileBytes(dir / "root/cupsd.conf",
                   "Listen " + d + "/cups.sock\nBrowsing No\nWebInterface No\nLogLevel warn\n");
    writeFileBytes(dir / "root/cups-files.conf",
                   "ServerRoot " + d + "/root\nRequestRoot " + d + "/spool\nTempDir " + d + "/spool/tmp\n" +
                       "CacheDir " + d + "/cache\nStateDir " + d + "/state\nServerBin " + d + "/bin\n" + "AccessLog " +
                       d + "/log/access_log\nErrorLog " + d + "/log/error_log\n" + "PageLog " + d + "/log/page_log\n");
    writeFileBytes(dir / "root/printers.conf", std::string(printersConf));
    writeFileBytes(dir / "root/classes.conf", std::string(classesConf));
    // The scheduler finds a queue's description by file name, root/ppd/page.ppd for the queue
    // page. A queue without such a file is raw.
    for (const PrinterDescription& description : descriptions)
        writeFileBytes(dir / "root/ppd" / (description.queue + ".ppd"), description.text);
    writeFilters(dir);
    writeFileBytes(dir / "bin/backend/copyjob", std::string(COPY_BACKEND));
    std::filesystem::permissions(dir / "bin/backend/copyjob", std::filesystem::perms::owner_all);
    // The scheduler starts every backend and filter through its helper.
    std::filesystem::create_symlink("/usr/lib/cups/daemon/cups-exec", dir / "bin/daemon/cups-exec");
}

}  // namespace

bool cupsdInstalled() { return ::access(CUPSD_PATH, X_OK) == 0; }

// The scheme of the URI picks the backend of the same name in bin/backend, and the rest is the
// path it writes to: with copyjob:/tmp/t/printed the script strips the scheme and leaves
// /tmp/t/printed. With accepting false the queue exists but refuses jobs.
std::string defaultQueueConfig(const std::filesystem::path& printedPath, bool accepting) {
    return "<DefaultPrinter lpt1>\nDeviceURI copyjob:" + printedPath.string() + "\nState Idle\nAccepting " +
           (accepting ? "Yes" : "No") + "\n</DefaultPrinter>\n";
}

std::string queueConfig(const std::string& name, const std::filesystem::path& printed) {
    return "<Printer " + name + ">\nDeviceURI copyjob:" + printed.string() +
           "\nState Idle\nAccepting Yes\n</Printer>\n";
}

std::string twoQueueConfig(const std::filesystem::path& defaultPrinted, const std::filesystem::path& otherPrinted) {
    return defaultQueueConfig(defaultPrinted) + queueConfig("other", otherPrinted);
}

// The added line names the type taken, the type produced, a cost and the filter. For text/plain it
// reads "text/plain application/vnd.varnok-test 0 passdocument", so the server hands plain text to
// the filter unchanged. With a format that plain text cannot be converted to, the queue has a
// driver but no way to print text.
PrinterDescription passingDescription(const std::string& queue, const std::string& format) {
    return {.queue = queue,
            .text = std::string(DESCRIPTION_HEAD) + "*cupsFilter2: \"" + format +
                    " application/vnd.varnok-test 0 passdocument\"\n"};
}

// Both the description and the text filter are needed, since plain text becomes PDF only through
// texttopdf. If either is missing the result is empty and the caller leaves the queue out.
std::optional<PrinterDescription> genericPdfDescription(const std::string& queue) {
    if (!std::filesystem::exists(GENERIC_PDF_DESCRIPTION) ||
        !std::filesystem::exists(std::filesystem::path(SYSTEM_FILTERS) / "texttopdf"))
        return std::nullopt;
    return PrinterDescription{.queue = queue, .text = readFileBytes(GENERIC_PDF_DESCRIPTION)};
}

// Listens but never accepts. The kernel completes a connect from the backlog, so a client
// connects, sends its request and then waits for an answer that does not come. A failure here is
// recorded without ending the test, as a constructor cannot return a result.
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

namespace {

// What a trickling server sends: a status line, then one header line that never ends.
char tricklingByte(std::size_t position) {
    // START is 25 bytes long: positions 0 to 24 come from it and every later one is 'a'. The
    // header line never gets its line end, so the client keeps receiving data but never a whole
    // answer.
    constexpr std::string_view START = "HTTP/1.1 200 OK\r\nX-Wait: ";
    return position < START.size() ? START[position] : 'a';
}

// The wait between two rounds of bytes. A client that connects ends the wait early, so the others
// may get their next byte a little sooner.
constexpr auto TRICKLE_STEP = 50ms;

// A connection of a trickling server and how much it has been sent.
struct TrickledConnection {
    int fd;
    std::size_t sent = 0;
};

// The worker's loop: wait up to one step for a client, then send one byte to each open connection.
// Requests are never read. The stop flag is checked once a round, so the thread ends within about
// a step of its being set.
void trickle(int listening, const std::atomic<bool>& stopping, std::atomic<int>& connections) {
    std::vector<TrickledConnection> open;
    while (!stopping) {
        pollfd incoming{.fd = listening, .events = POLLIN, .revents = 0};
        if (::poll(&incoming, 1, static_cast<int>(TRICKLE_STEP.count())) > 0) {
            const int client = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                open.push_back({.fd = client});
                ++connections;
            }
        }
        for (auto it = open.begin(); it != open.end();) {
            const char byte = tricklingByte(it->sent);
            // Without MSG_NOSIGNAL a client that has gone would kill the test process with
            // SIGPIPE. MSG_DONTWAIT keeps a client that stops reading from blocking the others;
            // once its buffer is full it is dropped.
            if (::send(it->fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1) {
                ::close(it->fd);
                // erase returns the element after the removed one, so the iterator must not be
                // advanced as well.
                it = open.erase(it);
                continue;
            }
            ++it->sent;
            ++it;
        }
    }
    for (const TrickledConnection& connection : open)
        ::close(connection.fd);
}

}  // namespace

// The socket already listens when the constructor ends and before a worker is started, so a client
// that connects early waits in the backlog instead of being refused.
ServedSocket::ServedSocket(const std::string& name)
    : path(folder / name), fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    const sockaddr_un address = socketAddress(path);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, SOMAXCONN) != 0)
        ADD_FAILURE() << "cannot listen on " << path << ": " << std::strerror(errno);
}

// The order matters: the worker uses fd until it has been joined, and a descriptor closed earlier
// could be reused for something else while the worker still polls it. The join also ends the
// thread's use of the stop flag and the counter before they are destroyed.
ServedSocket::~ServedSocket() {
    stopping = true;
    if (worker.joinable())
        worker.join();
    if (fd >= 0)
        ::close(fd);
}

// The worker decides what is counted: accepted clients for the trickling server, held connections
// for the proxy. False means that nothing was counted before the time ran out.
bool ServedSocket::waitForCount() const {
    const auto deadline = std::chrono::steady_clock::now() + START_TIMEOUT;
    while (count == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(POLL_STEP);
    return count > 0;
}

// std::thread copies its arguments, so the flag and the counter are passed by reference wrappers;
// worker and test then see the same objects. They have to stay where they are while the thread
// runs.
TricklingServer::TricklingServer() {
    socket.worker = std::thread(trickle, socket.fd, std::cref(socket.stopping), std::ref(socket.count));
}

namespace {

// What only a request that sends the document holds: the raw format it names.
constexpr std::string_view DOCUMENT_MARK = "application/vnd.cups-raw";

// One client's connection through the proxy, and whether it is held.
struct RelayedConnection {
    int client;
    int server;
    // Everything the client has sent so far, because the mark may be split between two reads, with
    // "application/vnd." ending one and "cups-raw" starting the next.
    std::string fromClient;
    // Never cleared once set. Both ends stay open but unread until the relay stops, so the client
    // sees a server that has gone quiet and not a closed connection.
    bool held = false;
};

// Gives -1 when there is no socket or no connection; otherwise the caller owns the descriptor and
// must close it.
int connectTo(const std::filesystem::path& socket) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = socketAddress(socket);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Passes what one side sent to the other; false when either has closed. What the client sends is
// kept in seen, and held back instead once it names a document: the server never gets it.
bool pass(int from, int to, std::string* seen, bool& held) {
    char buffer[4096];
    const ssize_t got = ::recv(from, buffer, sizeof buffer, MSG_DONTWAIT);
    // Zero bytes means that the sender closed. Having nothing to read yet, or being interrupted by
    // a signal, leaves the connection alive for the next round.
    if (got <= 0)
        return got < 0 && (errno == EAGAIN || errno == EINTR);
    if (seen != nullptr) {
        seen->append(buffer, static_cast<std::size_t>(got));
        // The chunk that completes the mark is dropped, but earlier chunks have already gone on:
        // the server may hold the start of the request, never its end.
        held = seen->find(DOCUMENT_MARK) != std::string::npos;
        if (held)
            return true;
    }
    // The sockets are blocking, so send normally takes the whole chunk. Anything less ends the
    // connection, since going on would leave a gap in the stream.
    return ::send(to, buffer, static_cast<std::size_t>(got), MSG_NOSIGNAL) == got;
}

void relayAll(int listening, std::filesystem::path serverSocket, const std::atomic<bool>& stopping,
              std::atomic<int>& stalled) {
    std::vector<RelayedConnection> open;
    while (!stopping) {
        // Rebuilt each round in the order of open: entry 0 is the listening socket, and connection
        // i has its client at 1 + 2i and its server at 2 + 2i, so connection 1 uses entries 3 and
        // 4. open must not change size before the entries have been read.
        std::vector<pollfd> watched{{.fd = listening, .events = POLLIN, .revents = 0}};
        for (const RelayedConnection& c : open) {
            // poll skips a negative descriptor and reports no events for it, so a held connection
            // is neither relayed nor noticed when its client hangs up.
            watched.push_back({.fd = c.held ? -1 : c.client, .events = POLLIN, .revents = 0});
            watched.push_back({.fd = c.held ? -1 : c.server, .events = POLLIN, .revents = 0});
        }
        if (::poll(watched.data(), watched.size(), static_cast<int>(POLL_STEP.count())) <= 0)
            continue;
        for (std::size_t i = 0; i < open.size(); ++i) {
            RelayedConnection& c = open[i];
            bool alive = true;
            bool held = false;
            if (watched[1 + 2 * i].revents != 0)
                alive = pass(c.client, c.server, &c.fromClient, held);
            // A connection that was held or lost a moment ago must not pass on an answer in the
            // same round.
            if (alive && !held && watched[2 + 2 * i].revents != 0)
                alive = pass(c.server, c.client, nullptr, held);
            if (held) {
                // Counted once per connection, because its entries are never polled again.
                c.held = true;
                ++stalled;
            }
            if (!alive) {
                ::close(c.client);
                ::close(c.server);
                // Only marks the connection; removing it here would shift the ones after it away
                // from their entries in watched.
                c.client = c.server = -1;
            }
        }
        std::erase_if(open, [](const RelayedConnection& c) { return c.client < 0; });
        // New clients come last because they have no entries in this round's watched. Each gets
        // its own connection to the scheduler, and if that fails the client is closed at once.
        if (watched[0].revents != 0) {
            const int client = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = client >= 0 ? connectTo(serverSocket) : -1;
            if (server >= 0)
                open.push_back({.client = client, .server = server, .fromClient = {}});
            else if (client >= 0)
                ::close(client);
        }
    }
    // Held connections end here too, so a client still waiting on one is released when the proxy
    // is destroyed.
    for (const RelayedConnection& c : open) {
        ::close(c.client);
        ::close(c.server);
    }
}

}  // namespace

// The path is copied into the thread, so the caller's may go away; the flag and the counter are
// shared.
StallingProxy::StallingProxy(const std::filesystem::path& serverSocket) {
    socket.worker = std::thread(relayAll, socket.fd, serverSocket, std::cref(socket.stopping), std::ref(socket.count));
}

::testing::AssertionResult PrivateScheduler::start(std::string_view printersConf,
                                                   const std::vector<PrinterDescription>& descriptions,
                                                   std::string_view classesConf) {
    makeFolders(folder.dir);
    writeConfiguration(folder.dir, printersConf, descriptions, classesConf);
    // The strings are built before the fork and kept in variables because argv points into them.
    // The child should do little more than system calls, as another thread may have held the
    // allocator's lock at the fork.
    const std::string cupsdConf = (folder / "root/cupsd.conf").string();
    const std::string filesConf = (folder / "root/cups-files.conf").string();
    const std::string output = (folder / "log/cupsd_output").string();
    // -f keeps cupsd in the foreground, so pid is the scheduler itself. Without it the started
    // process would detach and exit, which would look like a failed start.
    char* argv[] = {const_cast<char*>(CUPSD_PATH),
                    const_cast<char*>("-f"),
                    const_cast<char*>("-c"),
                    const_cast<char*>(cupsdConf.c_str()),
                    const_cast<char*>("-s"),
                    const_cast<char*>(filesConf.c_str()),
                    nullptr};
    // The scheduler gets this environment alone, so variables that the test sets for the client do
    // not reach it.
    char* envp[] = {const_cast<char*>("PATH=/usr/sbin:/usr/bin:/sbin:/bin"), const_cast<char*>("LANG=C"), nullptr};
    pid = ::fork();
    if (pid == 0) {
        // A test process that is killed (a timeout) takes its scheduler with it.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        int in = ::open("/dev/null", O_RDONLY);
        // The child's messages go to a file that the failure text quotes, which also shows errors
        // written before the error log exists.
        int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0)
            ::_exit(127);
        ::execve(CUPSD_PATH, argv, envp);
        ::_exit(127);
    }
    if (pid < 0) {
        // Leaves nothing for stop() to signal.
        pid = -1;
        return ::testing::AssertionFailure() << "cannot start " << CUPSD_PATH << ": " << std::strerror(errno);
    }
    const auto deadline = std::chrono::steady_clock::now() + START_TIMEOUT;
    while (!acceptsConnections(socketPath())) {
        if (hasEnded(pid)) {
            // hasEnded() has already reaped the child, so the destructor must not signal that
            // number.
            pid = -1;
            return ::testing::AssertionFailure() << "cupsd ended at start:\n" << readFileBytes(output) << errorLog();
        }
        // pid is kept here: the process still runs, and stop() ends it later.
        if (std::chrono::steady_clock::now() > deadline)
            return ::testing::AssertionFailure() << "cupsd did not listen within " << START_TIMEOUT.count() << " s:\n"
                                                 << errorLog();
        std::this_thread::sleep_for(POLL_STEP);
    }
    return ::testing::AssertionSuccess();
}

// Asks first and forces only after the timeout. Without a running child it does nothing, so the
// destructor may follow an explicit call.
void PrivateScheduler::stop() {
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + STOP_TIMEOUT;
    while (!hasEnded(pid)) {
        // SIGKILL cannot be ignored, so the waitpid that follows may block; it reaps the child.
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

// Existence is enough to know that the job is complete, because the backend writes to a .part file
// and renames it. A file left by an earlier job would be taken for the new one, so tests that
// print again to the same path remove it first.
std::string waitForFile(const std::filesystem::path& path) {
    const auto deadline = std::chrono::steady_clock::now() + FILE_TIMEOUT;
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(POLL_STEP);
    return readFileBytes(path);
}

// Clears every variable in NAMES before setting its own, so the settings of whoever runs the tests
// do not reach the client library. The environment belongs to the whole process: objects that
// overlap must be destroyed in reverse order.
PrintServerEnvironment::PrintServerEnvironment(const std::filesystem::path& socket,
                                               const std::filesystem::path& clientFolder) {
    for (std::size_t i = 0; i < std::size(NAMES); ++i) {
        // A variable set to empty text is not the same as one that is unset, so wasSet records
        // which it was. The value is copied before unsetenv, after which the pointer may no longer
        // be valid.
        if (const char* value = std::getenv(NAMES[i])) {
            saved[i] = value;
            wasSet[i] = true;
        }
        ::unsetenv(NAMES[i]);
    }
    // The client library looks for its settings in this new folder instead of the system's or the
    // user's.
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
