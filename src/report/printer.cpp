#include "report/printer.h"

// The headers give the types and constants only: the library itself is opened at print time.
#include <cups/cups.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/failure.h"

namespace varnok {

namespace {

using Clock = std::chrono::steady_clock;

// The libcups functions the printing calls, named once: X(name) for each.
#define VARNOK_CUPS_FUNCTIONS(X)                                                                          \
    X(cupsSetServer) X(cupsServer) X(ippPort) X(cupsEncryption) X(httpConnect2) X(httpSetTimeout)         \
    X(httpClose) X(cupsGetNamedDest) X(cupsFreeDests) X(cupsCreateJob) X(cupsStartDocument)               \
    X(cupsWriteRequestData) X(cupsFinishDocument) X(cupsCancelJob2) X(cupsLastErrorString)                \
    X(ippNewRequest) X(cupsDoRequest) X(ippDelete)

// Those functions, found in the library opened for one print.
struct CupsFunctions {
#define VARNOK_CUPS_MEMBER(name) decltype(&::name) name;
    VARNOK_CUPS_FUNCTIONS(VARNOK_CUPS_MEMBER)
#undef VARNOK_CUPS_MEMBER
};

template <typename Function>
bool findFunction(void* library, const char* name, Function& function) {
    void* address = ::dlsym(library, name);
    function = reinterpret_cast<Function>(address);
    return address != nullptr;
}

// All or nothing: a library that lacks one of them is not the CUPS library the editor needs.
std::optional<CupsFunctions> findCupsFunctions(void* library) {
    CupsFunctions f{};
#define VARNOK_CUPS_FIND(name) &&findFunction(library, #name, f.name)
    const bool found = true VARNOK_CUPS_FUNCTIONS(VARNOK_CUPS_FIND);
#undef VARNOK_CUPS_FIND
    return found ? std::optional<CupsFunctions>(f) : std::nullopt;
}

// The CUPS library opened for one print, and its functions when it has them all.
struct CupsLibrary {
    void* handle;
    std::optional<CupsFunctions> functions;

    // RTLD_NODELETE keeps it mapped after the close: libcups leaves per-thread data with
    // destructors behind, which must still be there when the thread ends.
    explicit CupsLibrary(const std::string& name)
        : handle(::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)),
          functions(handle != nullptr ? findCupsFunctions(handle) : std::nullopt) {}
    ~CupsLibrary() {
        if (handle != nullptr)
            ::dlclose(handle);
    }
    CupsLibrary(const CupsLibrary&) = delete;
    CupsLibrary& operator=(const CupsLibrary&) = delete;
};

// The moment by which the print server must have dealt with the whole print.
struct AnswerDeadline {
    Clock::time_point at;
    bool passed() const { return Clock::now() >= at; }
};

// How often a wait for the server looks at the deadline.
constexpr double DEADLINE_CHECK_SECONDS = 0.1;

// libcups asks this each time a wait for the server has gone on for DEADLINE_CHECK_SECONDS.
int keepWaiting(http_t*, void* deadline) { return static_cast<const AnswerDeadline*>(deadline)->passed() ? 0 : 1; }

int remainingMilliseconds(const AnswerDeadline& deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline.at - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 1));
}

// A connection to the print server, closed when it goes.
struct ServerConnection {
    const CupsFunctions& cups;
    http_t* http;
    ~ServerConnection() {
        if (http != nullptr)
            cups.httpClose(http);
    }
};

// The destination libcups handed out, freed when it goes.
struct Destination {
    const CupsFunctions& cups;
    cups_dest_t* dest;
    ~Destination() {
        if (dest != nullptr)
            cups.cupsFreeDests(1, dest);
    }
};

// A destination the player names in the environment, as "printer" or "printer/instance".
struct NamedDestination {
    std::string text;
    std::string printer;
    std::optional<std::string> instance;
};

// LPDEST, else PRINTER, the way lp and lpr read them ("lp" in PRINTER names no printer).
std::optional<NamedDestination> destinationFromEnvironment() {
    const char* text = std::getenv("LPDEST");
    if (text == nullptr || *text == '\0') {
        text = std::getenv("PRINTER");
        if (text != nullptr && std::string_view(text) == "lp")
            text = nullptr;
    }
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    NamedDestination named{.text = text, .printer = text, .instance = std::nullopt};
    if (const std::size_t slash = named.text.find('/'); slash != std::string::npos) {
        named.printer = named.text.substr(0, slash);
        named.instance = named.text.substr(slash + 1);
    }
    return named;
}

// Whether the server answers at all, asked on the connection the deadline watches. Any answer
// will do, even "there is no default".
bool serverAnswers(const CupsFunctions& cups, http_t* http) {
    ipp_t* answer = cups.cupsDoRequest(http, cups.ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    if (answer == nullptr)
        return false;
    cups.ippDelete(answer);
    return true;
}

bool isFailure(ipp_status_t status) { return status > IPP_STATUS_OK_EVENTS_COMPLETE; }

// Withdraws the half-sent job so that no part of the report is printed. A server that has stopped
// answering is told to the player; any other failure stops the program.
PrintResult failJob(const CupsFunctions& cups, http_t* http, const AnswerDeadline& deadline, const char* printer,
                    int job, const std::string& step) {
    const std::string reason = cups.cupsLastErrorString();
    if (job != 0)
        cups.cupsCancelJob2(http, printer, job, 0);
    if (deadline.passed())
        return {.outcome = PrintOutcome::serverSilent, .printer = {}};
    failIo(WRITE_INCOMPLETE, "cannot print on " + std::string(printer) + ": " + step + " (" + reason + ")");
}

// A server that refused or dropped the connection is not there; one that let the time run out is.
PrintResult serverNotReached(const AnswerDeadline& deadline) {
    return {.outcome = deadline.passed() ? PrintOutcome::serverSilent : PrintOutcome::noPrintServer, .printer = {}};
}

PrintResult sendJob(const CupsFunctions& cups, http_t* http, const AnswerDeadline& deadline, const char* printer,
                    std::string_view title, std::string_view bytes) {
    const std::string jobTitle(title);
    const int job = cups.cupsCreateJob(http, printer, jobTitle.c_str(), 0, nullptr);
    if (job == 0)
        return failJob(cups, http, deadline, printer, job, "the job was refused");
    if (cups.cupsStartDocument(http, printer, job, jobTitle.c_str(), CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE)
        return failJob(cups, http, deadline, printer, job, "the document could not be started");
    if (!bytes.empty() && cups.cupsWriteRequestData(http, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE)
        return failJob(cups, http, deadline, printer, job, "the report could not be sent");
    if (isFailure(cups.cupsFinishDocument(http, printer)))
        return failJob(cups, http, deadline, printer, job, "the report was not accepted");
    return {.outcome = PrintOutcome::sent, .printer = {}};
}

PrintResult printThrough(const CupsFunctions& cups, AnswerDeadline deadline, std::string_view title,
                         std::string_view bytes) {
    // Forget the server named at the last print: the player may have changed it since.
    cups.cupsSetServer(nullptr);
    // libcups's own calls fail with texts that blame the printer when no server runs at all, so the
    // server is asked for by hand first; and when a named printer is not found on a server that has
    // stopped answering, libcups looks for it again on a connection of its own that it waits on for
    // a minute, so the server must be known to answer before a printer is looked up.
    ServerConnection server{cups, cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC,
                                                    cups.cupsEncryption(), 1, remainingMilliseconds(deadline),
                                                    nullptr)};
    if (server.http == nullptr)
        return serverNotReached(deadline);
    cups.httpSetTimeout(server.http, DEADLINE_CHECK_SECONDS, keepWaiting, &deadline);
    if (!serverAnswers(cups, server.http))
        return serverNotReached(deadline);

    const std::optional<NamedDestination> named = destinationFromEnvironment();
    Destination printer{cups, named ? cups.cupsGetNamedDest(server.http, named->printer.c_str(),
                                                            named->instance ? named->instance->c_str() : nullptr)
                                    : cups.cupsGetNamedDest(server.http, nullptr, nullptr)};
    if (deadline.passed())
        return {.outcome = PrintOutcome::serverSilent, .printer = {}};
    if (printer.dest == nullptr)
        return named ? PrintResult{.outcome = PrintOutcome::noSuchPrinter, .printer = named->text}
                     : PrintResult{.outcome = PrintOutcome::noDefaultPrinter, .printer = {}};
    return sendJob(cups, server.http, deadline, printer.dest->name, title, bytes);
}

} // namespace

PrintResult printRaw(const PrinterSettings& settings, std::string_view title, std::string_view bytes) {
    const CupsLibrary library(settings.cupsLibrary);
    if (!library.functions)
        return {.outcome = PrintOutcome::noCupsLibrary, .printer = {}};
    return printThrough(*library.functions, AnswerDeadline{.at = Clock::now() + settings.answerTimeout}, title, bytes);
}

} // namespace varnok
