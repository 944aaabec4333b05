#pragma once
// A CUPS scheduler of a test's own: its configuration, spool and socket in a temporary folder,
// nothing of the machine's printing touched.
#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/scripted_session.h"

using namespace varnok;

// Where the Debian package cups puts the scheduler.
constexpr const char* CUPSD_PATH = "/usr/sbin/cupsd";

bool cupsdInstalled();

// printers.conf for a raw default queue "lpt1" whose device copies each job to printedPath().
std::string defaultQueueConfig(const std::filesystem::path& printedPath, bool accepting = true);
// printers.conf for one more queue whose device copies each job to printed; a raw one unless the
// scheduler is given a printer description for it.
std::string queueConfig(const std::string& name, const std::filesystem::path& printed);

// A queue's printer description (PPD), which gives it a driver: the queue's name and the text.
struct PrinterDescription {
    std::string queue;
    std::string text;
};
// A description of the test's own, whose only filter takes documents of one format (a MIME type)
// and passes them on unchanged: the queue's device gets the very bytes the print server was sent.
PrinterDescription passingDescription(const std::string& queue, const std::string& format);
// cups-filters' generic PDF printer, which lays plain text out on PDF pages through the system's
// filters; nothing when cups-filters is not installed.
std::optional<PrinterDescription> genericPdfDescription(const std::string& queue);

// A running cupsd listening on socketPath(); stopped by its process id when the object goes.
struct PrivateScheduler {
    TempFolder folder;
    pid_t pid = -1;

    PrivateScheduler() = default;
    ~PrivateScheduler();
    PrivateScheduler(const PrivateScheduler&) = delete;
    PrivateScheduler& operator=(const PrivateScheduler&) = delete;

    // Writes the configuration with the given printers.conf, the queues' descriptions and
    // classes.conf, starts cupsd and waits until it accepts connections; a failure carries the
    // scheduler's error log.
    ::testing::AssertionResult start(std::string_view printersConf,
                                     const std::vector<PrinterDescription>& descriptions = {},
                                     std::string_view classesConf = {});
    void stop();

    std::filesystem::path socketPath() const { return folder / "cups.sock"; }
    // The file the test queue's device writes each job to.
    std::filesystem::path printedPath() const { return folder / "printed"; }
    std::string errorLog() const;
};

// A print server that takes connections and never answers: a listening socket nobody reads from
// (the kernel completes each connection on its own); closed when the object goes.
struct SilentServer {
    TempFolder folder;
    int fd = -1;

    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    std::filesystem::path socketPath() const { return folder / "silent.sock"; }
};

// A socket listening in a folder of its own, served by a thread of the test, which counts what
// it sees (connections, held connections) until the object goes.
struct ServedSocket {
    TempFolder folder;
    std::filesystem::path path;
    int fd = -1;
    std::atomic<bool> stopping{false};
    std::atomic<int> count{0};
    std::thread worker;

    explicit ServedSocket(const std::string& name);
    ~ServedSocket();
    ServedSocket(const ServedSocket&) = delete;
    ServedSocket& operator=(const ServedSocket&) = delete;

    // Waits (a few seconds at most) until the count is above 0.
    bool waitForCount() const;
};

// A print server that never stops answering and never finishes: to every connection it sends an
// HTTP answer one byte every 50 ms, whose header never ends, so that no idle timeout ever runs
// out. socket.count counts the connections.
struct TricklingServer {
    ServedSocket socket{"trickling.sock"};
    TricklingServer();
};

// A go-between in front of a print server socket that passes everything on, until a client sends
// a document: from then on that connection is held, neither side hearing from the other, as if
// the server had stopped answering after it created the job. socket.count counts the held ones.
struct StallingProxy {
    ServedSocket socket{"proxy.sock"};
    explicit StallingProxy(const std::filesystem::path& serverSocket);
};

// printers.conf for the default queue "lpt1" and a second raw queue "other", each copying its
// jobs to a file of its own.
std::string twoQueueConfig(const std::filesystem::path& defaultPrinted, const std::filesystem::path& otherPrinted);

// Waits (a few seconds at most) until path exists; its bytes, or nothing when it never came.
std::string waitForFile(const std::filesystem::path& path);

// Points libcups in this process at one print server socket and at a client configuration folder
// of its own (no lpoptions, no client.conf), with no LPDEST or PRINTER of the developer's for
// libcups's own look for the default; puts the environment back when it goes.
struct PrintServerEnvironment {
    static constexpr const char* NAMES[] = {"CUPS_SERVER", "CUPS_SERVERROOT", "HOME", "LPDEST", "PRINTER"};
    std::string saved[std::size(NAMES)];
    bool wasSet[std::size(NAMES)] = {};

    PrintServerEnvironment(const std::filesystem::path& socket, const std::filesystem::path& clientFolder);
    ~PrintServerEnvironment();
    PrintServerEnvironment(const PrintServerEnvironment&) = delete;
    PrintServerEnvironment& operator=(const PrintServerEnvironment&) = delete;
};
