#pragma once
// The printer device "LPT1": on this system, the default destination of the CUPS print server.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "base/child_task.h"
#include "base/environment.h"

namespace varnok {

// How the printer is reached: the CUPS client library opened when a report is printed (so that the
// editor starts, and does everything else, without it), and how long the print server may take.
struct PrinterSettings {
    std::string cupsLibrary = "libcups.so.2";
    std::chrono::milliseconds answerTimeout = std::chrono::seconds(10);
};

// What became of a print: sent, or why it was not (nothing was printed then).
enum class PrintOutcome {
    sent,
    noCupsLibrary,
    noPrintServer,
    serverSilent,
    noDefaultPrinter,
    noSuchPrinter,
    abandoned
};

// A print's outcome, with the destination the player named when that one does not exist.
struct PrintResult {
    PrintOutcome outcome;
    std::string printer;
};

// A print under way in a child process of its own, and the moment by which it must be done.
struct PrintRequest {
    ChildTask task;
    std::chrono::steady_clock::time_point deadline;
    PrinterSettings settings;
    // The destination LPDEST or PRINTER named ("printer" or "printer/instance"); empty for the
    // default.
    std::string namedDestination;
};

// Starts printing record (code page 437 lines, each ended by CR LF), as one job titled title, on
// the destination the environment's LPDEST or PRINTER names, or else on the default destination
// (lpoptions, then the server's), of the print server the system names (CUPS_SERVER, client.conf,
// or the local scheduler). All but the environment's destination is looked up afresh on every
// print. A queue with a driver, or a driverless one, gets the record as UTF-8 plain text, which the
// server lays out on a page; a raw queue, and one that cannot take plain text, gets the bytes
// unchanged. The whole request is bounded by settings.answerTimeout, whatever the server sends:
// libcups's own timeouts only bound the time between two bytes.
PrintRequest startPrint(const PrinterSettings& settings, const Environment& environment, std::string_view title,
                        std::string_view record);
// Waits up to wait for the print; its result once it has one. When the deadline has passed, the
// request is given up (as abandonPrint does) and the server did not answer in time. A failure once
// the server has taken the job throws IoFailure(WRITE_INCOMPLETE).
std::optional<PrintResult> awaitPrint(PrintRequest& request, std::chrono::milliseconds wait);
// Gives the print up at once; a job the server has already created is cancelled where the server
// still answers, within a short wait of its own.
void abandonPrint(PrintRequest& request);

}  // namespace varnok
