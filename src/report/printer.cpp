#include "report/printer.h"

#include <cups/cups.h>

#include <string>

#include "base/failure.h"

namespace varnok {

namespace {

// A print server that does not answer within this time counts as no print server at all.
constexpr int CONNECT_TIMEOUT_MS = 5000;

// A connection to the print server, closed when it goes.
struct ServerConnection {
    http_t* http;
    ~ServerConnection() {
        if (http != nullptr)
            httpClose(http);
    }
};

// The destination libcups handed out, freed when it goes.
struct Destination {
    cups_dest_t* dest;
    ~Destination() {
        if (dest != nullptr)
            cupsFreeDests(1, dest);
    }
};

bool isFailure(ipp_status_t status) { return status > IPP_STATUS_OK_EVENTS_COMPLETE; }

// Withdraws the half-sent job so that no part of the report is printed, then stops the program.
[[noreturn]] void failJob(http_t* http, const char* printer, int job, const std::string& step) {
    const std::string reason = cupsLastErrorString();
    if (job != 0)
        cupsCancelJob2(http, printer, job, 0);
    failIo(WRITE_INCOMPLETE, "cannot print on " + std::string(printer) + ": " + step + " (" + reason + ")");
}

} // namespace

PrintOutcome printRaw(std::string_view title, std::string_view bytes) {
    // Forget the server named at the last print: the player may have changed it since.
    cupsSetServer(nullptr);
    // libcups's own calls fail with texts that blame the printer when no server runs at all, so the
    // server is asked for by hand first.
    ServerConnection server{httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                         CONNECT_TIMEOUT_MS, nullptr)};
    if (server.http == nullptr)
        return PrintOutcome::noPrintServer;
    Destination printer{cupsGetNamedDest(server.http, nullptr, nullptr)};
    if (printer.dest == nullptr)
        return PrintOutcome::noDefaultPrinter;

    const std::string jobTitle(title);
    const char* name = printer.dest->name;
    const int job = cupsCreateJob(server.http, name, jobTitle.c_str(), 0, nullptr);
    if (job == 0)
        failJob(server.http, name, job, "the job was refused");
    if (cupsStartDocument(server.http, name, job, jobTitle.c_str(), CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE)
        failJob(server.http, name, job, "the document could not be started");
    if (!bytes.empty() &&
        cupsWriteRequestData(server.http, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE)
        failJob(server.http, name, job, "the report could not be sent");
    if (isFailure(cupsFinishDocument(server.http, name)))
        failJob(server.http, name, job, "the report was not accepted");
    return PrintOutcome::sent;
}

} // namespace varnok
