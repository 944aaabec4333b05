#include "report/printer.h"

// The headers give the types and constants only: the library itself is opened at print time.
#include <cups/cups.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/checked_file.h"
#include "base/cp437.h"
#include "base/failure.h"
#include "report/pilot_report.h"

namespace varnok {

namespace {

using Clock = std::chrono::steady_clock;

// The libcups functions the printing calls, named once: X(name) for each.
#define VARNOK_CUPS_FUNCTIONS(X)                                                                                       \
    X(cupsSetServer)                                                                                                   \
    X(cupsServer)                                                                                                      \
    X(ippPort)                                                                                                         \
    X(cupsEncryption)                                                                                                  \
    X(httpConnect2) X(httpSetTimeout) X(httpClose) X(cupsGetNamedDest) X(cupsGetOption) X(cupsCopyDestInfo)            \
        X(cupsCheckDestSupported) X(cupsFreeDestInfo) X(cupsFreeDests) X(cupsCreateJob) X(cupsStartDocument)           \
            X(cupsWriteRequestData) X(cupsFinishDocument) X(cupsCancelJob2) X(cupsLastErrorString) X(ippNewRequest)    \
                X(cupsDoRequest) X(ippDelete)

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
std::string destinationText(const Environment& environment) {
    if (!environment.lpDest.empty())
        return environment.lpDest;
    return environment.printer == "lp" ? std::string() : environment.printer;
}

// The destination text names; none for the default.
std::optional<NamedDestination> namedDestination(const std::string& text) {
    if (text.empty())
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

// What the print's child process tells the program, one line each: the job the server created
// ("job <id> <printer>"), the outcome ("done <outcome>"), or a failure ("fail <code> <text>").
constexpr std::string_view JOB_REPORT = "job";
constexpr std::string_view DONE_REPORT = "done";
constexpr std::string_view FAIL_REPORT = "fail";

void report(const CheckedFile& toParent, std::string_view word, const std::string& rest) {
    std::string line = std::string(word) + " " + rest;
    std::replace(line.begin(), line.end(), '\n', ' ');
    writeAll(toParent, line + "\n");
}

// The rest of the first whole line of received that begins with word.
std::optional<std::string> reported(const std::string& received, std::string_view word) {
    const std::string start = std::string(word) + " ";
    for (std::size_t at = 0; at < received.size();) {
        const std::size_t end = received.find('\n', at);
        if (end == std::string::npos)
            break;
        if (received.compare(at, start.size(), start) == 0)
            return received.substr(at + start.size(), end - at - start.size());
        at = end + 1;
    }
    return std::nullopt;
}

// What CUPS gives as the make and model of a queue without a driver, which hands every job to the
// device as it is.
constexpr std::string_view RAW_QUEUE_MODEL = "Local Raw Printer";

// Whether the queue may hand the job's bytes to the printer unchanged, so that they must be the
// report's own code page 437 bytes; a queue with a driver, or a driverless one, lays plain text
// out on a page instead. Where the kind cannot be told (a class, whose printers may be of either
// kind, or a server that does not give the make and model) the raw job is kept: a queue takes a
// raw job whatever its kind, while one without a way to lay out plain text refuses that.
bool mayBeRawQueue(const CupsFunctions& cups, const cups_dest_t& printer) {
    const char* model = cups.cupsGetOption("printer-make-and-model", printer.num_options, printer.options);
    const char* type = cups.cupsGetOption("printer-type", printer.num_options, printer.options);
    const bool isClass = type != nullptr && (std::strtoul(type, nullptr, 10) & CUPS_PRINTER_CLASS) != 0;
    return model == nullptr || *model == '\0' || isClass || model == RAW_QUEUE_MODEL;
}

// Whether the queue says it takes plain text: a server without a filter for it refuses such a job,
// which would stop the program. Asked of a queue with a driver only, within the print's deadline.
bool takesPlainText(const CupsFunctions& cups, http_t* http, cups_dest_t& printer) {
    cups_dinfo_t* information = cups.cupsCopyDestInfo(http, &printer);
    if (information == nullptr)
        return false;
    const bool takes =
        cups.cupsCheckDestSupported(http, &printer, information, "document-format", CUPS_FORMAT_TEXT) != 0;
    cups.cupsFreeDestInfo(information);
    return takes;
}

// A job's document: its format and its bytes.
struct JobDocument {
    const char* format;
    std::string bytes;
};

// The record as the queue takes it: UTF-8 text with the line ends of this system, which the print
// server puts on a page of its own, where the queue lays plain text out; else, as ever, its code
// page 437 bytes.
JobDocument documentFor(const CupsFunctions& cups, http_t* http, cups_dest_t& printer, std::string_view record) {
    if (mayBeRawQueue(cups, printer) || !takesPlainText(cups, http, printer))
        return {.format = CUPS_FORMAT_RAW, .bytes = std::string(record)};
    std::string text;
    for (const std::string& line : reportLines(record))
        text += cp437ToUtf8(line) + "\n";
    return {.format = CUPS_FORMAT_TEXT, .bytes = text};
}

PrintResult sendJob(const CupsFunctions& cups, http_t* http, const AnswerDeadline& deadline, const char* printer,
                    std::string_view title, const JobDocument& document, const CheckedFile& toParent) {
    const std::string jobTitle(title);
    const int job = cups.cupsCreateJob(http, printer, jobTitle.c_str(), 0, nullptr);
    if (job == 0)
        return failJob(cups, http, deadline, printer, job, "the job was refused");
    // Told at once, so that a print given up from here on can still withdraw the job.
    report(toParent, JOB_REPORT, std::to_string(job) + " " + printer);
    if (cups.cupsStartDocument(http, printer, job, jobTitle.c_str(), document.format, 1) != HTTP_STATUS_CONTINUE)
        return failJob(cups, http, deadline, printer, job, "the document could not be started");
    const std::string& bytes = document.bytes;
    if (!bytes.empty() && cups.cupsWriteRequestData(http, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE)
        return failJob(cups, http, deadline, printer, job, "the report could not be sent");
    if (isFailure(cups.cupsFinishDocument(http, printer)))
        return failJob(cups, http, deadline, printer, job, "the report was not accepted");
    return {.outcome = PrintOutcome::sent, .printer = {}};
}

// A connection to the print server the system names, waited for until the deadline at most.
http_t* connectToServer(const CupsFunctions& cups, const AnswerDeadline& deadline) {
    return cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC, cups.cupsEncryption(), 1,
                             remainingMilliseconds(deadline), nullptr);
}

PrintResult printThrough(const CupsFunctions& cups, AnswerDeadline deadline, const std::string& destination,
                         std::string_view title, std::string_view record, const CheckedFile& toParent) {
    // Forget the server named at the last print: the player may have changed it since.
    cups.cupsSetServer(nullptr);
    // libcups's own calls fail with texts that blame the printer when no server runs at all, so the
    // server is asked for by hand first; and when a named printer is not found on a server that has
    // stopped answering, libcups looks for it again on a connection of its own that it waits on for
    // a minute, so the server must be known to answer before a printer is looked up.
    ServerConnection server{cups, connectToServer(cups, deadline)};
    if (server.http == nullptr)
        return serverNotReached(deadline);
    cups.httpSetTimeout(server.http, DEADLINE_CHECK_SECONDS, keepWaiting, &deadline);
    if (!serverAnswers(cups, server.http))
        return serverNotReached(deadline);

    const std::optional<NamedDestination> named = namedDestination(destination);
    Destination printer{cups, named ? cups.cupsGetNamedDest(server.http, named->printer.c_str(),
                                                            named->instance ? named->instance->c_str() : nullptr)
                                    : cups.cupsGetNamedDest(server.http, nullptr, nullptr)};
    if (deadline.passed())
        return {.outcome = PrintOutcome::serverSilent, .printer = {}};
    if (printer.dest == nullptr)
        return named ? PrintResult{.outcome = PrintOutcome::noSuchPrinter, .printer = named->text}
                     : PrintResult{.outcome = PrintOutcome::noDefaultPrinter, .printer = {}};
    return sendJob(cups, server.http, deadline, printer.dest->name, title,
                   documentFor(cups, server.http, *printer.dest, record), toParent);
}

// How long a job left behind by a print that was given up may take to be cancelled.
constexpr std::chrono::milliseconds CANCEL_PATIENCE{2000};
// How often the wait for a cancellation looks at its deadline.
constexpr std::chrono::milliseconds CANCEL_CHECK_STEP{100};

// The whole print, in the child process: its outcome, or its failure, goes to the program.
void printInChild(const PrinterSettings& settings, const std::string& destination, std::string_view title,
                  std::string_view record, const CheckedFile& toParent) {
    std::string outcome;
    try {
        const CupsLibrary library(settings.cupsLibrary);
        const AnswerDeadline deadline{.at = Clock::now() + settings.answerTimeout};
        const PrintOutcome result =
            library.functions ? printThrough(*library.functions, deadline, destination, title, record, toParent).outcome
                              : PrintOutcome::noCupsLibrary;
        outcome = std::to_string(static_cast<int>(result));
    } catch (const IoFailure& failure) {
        report(toParent, FAIL_REPORT, std::to_string(failure.code) + " " + failure.what());
        return;
    }
    report(toParent, DONE_REPORT, outcome);
}

// Withdraws a job, in a child process that is given up after CANCEL_PATIENCE.
void cancelJob(const PrinterSettings& settings, int job, const std::string& printer) {
    ChildTask cancel = startChildTask([&](const CheckedFile&) {
        const CupsLibrary library(settings.cupsLibrary);
        if (!library.functions)
            return;
        const CupsFunctions& cups = *library.functions;
        AnswerDeadline deadline{.at = Clock::now() + CANCEL_PATIENCE};
        cups.cupsSetServer(nullptr);
        ServerConnection server{cups, connectToServer(cups, deadline)};
        if (server.http == nullptr)
            return;
        cups.httpSetTimeout(server.http, DEADLINE_CHECK_SECONDS, keepWaiting, &deadline);
        cups.cupsCancelJob2(server.http, printer.c_str(), job, 0);
    });
    const auto giveUp = Clock::now() + CANCEL_PATIENCE;
    while (!awaitChildTask(cancel, CANCEL_CHECK_STEP) && Clock::now() < giveUp) {
    }
}

// The outcome the child reported, with the destination the player named when it does not exist.
PrintResult resultOf(const std::string& outcome, const std::string& destination) {
    const auto result = static_cast<PrintOutcome>(std::stoi(outcome));
    if (result != PrintOutcome::noSuchPrinter)
        return {.outcome = result, .printer = {}};
    return {.outcome = result, .printer = destination};
}

[[noreturn]] void failAsReported(const std::string& failure) {
    const std::size_t blank = failure.find(' ');
    failIo(std::stoi(failure.substr(0, blank)), blank == std::string::npos ? failure : failure.substr(blank + 1));
}

}  // namespace

PrintRequest startPrint(const PrinterSettings& settings, const Environment& environment, std::string_view title,
                        std::string_view record) {
    const auto deadline = Clock::now() + settings.answerTimeout;
    const std::string destination = destinationText(environment);
    return {.task = startChildTask(
                [&](const CheckedFile& toParent) { printInChild(settings, destination, title, record, toParent); }),
            .deadline = deadline,
            .settings = settings,
            .namedDestination = destination};
}

std::optional<PrintResult> awaitPrint(PrintRequest& request, std::chrono::milliseconds wait) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(request.deadline - Clock::now());
    const bool ended = awaitChildTask(request.task, std::clamp(left, std::chrono::milliseconds{0}, wait));
    if (const std::optional<std::string> failure = reported(request.task.received, FAIL_REPORT))
        failAsReported(*failure);
    if (const std::optional<std::string> outcome = reported(request.task.received, DONE_REPORT))
        return resultOf(*outcome, request.namedDestination);
    if (ended)
        failIo(WRITE_INCOMPLETE, "cannot print: the printing process ended without a word");
    if (Clock::now() < request.deadline)
        return std::nullopt;
    abandonPrint(request);
    return PrintResult{.outcome = PrintOutcome::serverSilent, .printer = {}};
}

void abandonPrint(PrintRequest& request) {
    stopChildTask(request.task);
    // What the child said before it was stopped is still in the pipe.
    while (!awaitChildTask(request.task, std::chrono::milliseconds{0})) {
    }
    const std::optional<std::string> job = reported(request.task.received, JOB_REPORT);
    if (!job)
        return;
    const std::size_t blank = job->find(' ');
    cancelJob(request.settings, std::stoi(job->substr(0, blank)), job->substr(blank + 1));
}

}  // namespace varnok
