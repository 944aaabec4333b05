#pragma once
// The printer device "LPT1": on this system, the default destination of the CUPS print server.
#include <chrono>
#include <string>
#include <string_view>

namespace varnok {

// How the printer is reached: the CUPS client library opened when a report is printed (so that the
// editor starts, and does everything else, without it), and how long the print server may take.
struct PrinterSettings {
    std::string cupsLibrary = "libcups.so.2";
    std::chrono::milliseconds answerTimeout = std::chrono::seconds(10);
};

// What became of a print: sent, or why it was not (nothing was printed then).
enum class PrintOutcome { sent, noCupsLibrary, noPrintServer, serverSilent, noDefaultPrinter, noSuchPrinter };

// A print's outcome, with the destination the player named when that one does not exist.
struct PrintResult {
    PrintOutcome outcome;
    std::string printer;
};

// Sends bytes unchanged, as one raw job titled title, to the destination LPDEST or PRINTER names,
// or else to the default destination (lpoptions, then the server's), on the print server the system
// names (CUPS_SERVER, client.conf, or the local scheduler). All of it is looked up afresh on every
// call, and the whole exchange with the server is bounded by settings.answerTimeout. A failure once
// the server has taken the job throws IoFailure(WRITE_INCOMPLETE).
PrintResult printRaw(const PrinterSettings& settings, std::string_view title, std::string_view bytes);

} // namespace varnok
