#include "screens/report_menu.h"

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include "base/cp437.h"
#include "base/failure.h"
#include "report/pilot_report.h"
#include "report/printer.h"
#include "screens/pilot_list.h"
#include "tui/answers.h"
#include "tui/menu.h"

namespace varnok {
namespace {

// Every report screen starts its text on row 3.
constexpr int REPORT_FIRST_ROW = 3;

constexpr std::string_view PRINT_JOB_TITLE = "VARNOK pilot record";

// What the player is told when the report was not printed, and what to do about it;
// PRINTER_MARK in the first stands for the printer the player named. Nothing for a sent report.
struct NoPrinterText {
    std::string_view what;
    std::string_view remedy;
};
constexpr std::string_view PRINTER_MARK = "<printer>";
constexpr std::optional<NoPrinterText> noPrinterText(PrintOutcome outcome) {
    switch (outcome) {
    case PrintOutcome::sent: return std::nullopt;
    case PrintOutcome::noCupsLibrary:
        return NoPrinterText{.what = "Printing needs the CUPS library (libcups2).",
                             .remedy = "Please install it, for example with: apt-get install libcups2"};
    case PrintOutcome::noPrintServer:
        return NoPrinterText{.what = "The record was not printed: no print server answers.",
                             .remedy = "Please make sure the print service (CUPS) is running."};
    case PrintOutcome::serverSilent:
        return NoPrinterText{.what = "The record was not printed: the print server does not answer.",
                             .remedy = "Please make sure the print service (CUPS) works, then try again."};
    case PrintOutcome::noDefaultPrinter:
        return NoPrinterText{.what = "The record was not printed: there is no default printer.",
                             .remedy = "Please choose one, for example with: lpoptions -d <printer>"};
    case PrintOutcome::abandoned: return NoPrinterText{.what = "The record was not printed.", .remedy = {}};
    case PrintOutcome::noSuchPrinter:
        return NoPrinterText{.what = "The record was not printed: there is no printer named <printer>.",
                             .remedy = "Please set PRINTER or LPDEST to a printer that lpstat -p lists, or unset it."};
    }
    return std::nullopt;
}

// How often the wait for the print server looks at the keyboard for Ctrl-C.
constexpr std::chrono::milliseconds PRINT_WATCH_STEP{100};

constexpr FixedRowReprompt DESTINATION_REPROMPT{.column = 1,
                                                .messageRow = 5,
                                                .message = "Please type in either a 'P' or a 'D'",
                                                .paddedArrow = "-->                   ",
                                                .answerColumn = 5,
                                                .messageColour = LABEL_COLOUR};

constexpr std::string_view REPORT_NOT_WRITTEN = "Report not written: ";
constexpr std::string_view GAME_FILE_TEXT = "that path names one of the game's own files.";
constexpr std::string_view NOT_REGULAR_FILE_TEXT = "Not a regular file";
constexpr std::string_view PATH_TOO_LONG_TEXT = "a path holds at most 255 characters.";
static_assert(ANSWER_MAX == 255, "the too-long text names the longest answer");

// The path typed at the report's question: what an answer holds of the line, and whether the
// line held more.
struct TypedPath {
    std::string path;
    bool tooLong = false;
};

// Asks for the report's path once; the answer echoes in the label colour. Nothing when the player
// goes back to the main menu with Esc.
std::optional<TypedPath> askPathOnce(Console& console) {
    startScreen(console.screen, REPORT_FIRST_ROW);
    writeLine(console.screen, "Please type in a path and name for the output file.");
    writeText(console.screen, "--> ");
    return askLeavably(console, "the main menu", [&] {
        HelpPage page = promptHelp(console, "writing the record to a file",
                                   "A path and name for the file, up to 255 characters. A relative path starts in "
                                   "the folder the editor was started in; ~/ starts in your home folder.",
                                   {});
        page.goBack = "Esc goes back to the main menu without writing the record.";
        const HelpWhileAsking help(console, std::move(page));
        const std::optional<std::string> path = readWholeTextAnswer(console);
        return path ? TypedPath{.path = *path, .tooLong = false} : TypedPath{.path = {}, .tooLong = true};
    });
}

// Asks for the report's path until something is typed that an answer can hold, or the player goes
// back with Esc. A longer line (line mode takes one) is refused rather than cut, since its first
// 255 characters would name another file.
std::optional<std::string> askReportPath(Console& console) {
    for (;;) {
        const std::optional<TypedPath> typed = askPathOnce(console);
        if (!typed)
            return std::nullopt;
        if (typed->tooLong)
            tellAndWait(console, std::string(REPORT_NOT_WRITTEN) + std::string(PATH_TOO_LONG_TEXT));
        else if (!typed->path.empty())
            return typed->path;
    }
}

// A leading "~/" stands for the home folder, as it does in the shell; the root without one.
std::filesystem::path withHomeFolder(const std::string& typed, const Environment& environment) {
    if (typed.starts_with("~/"))
        return std::filesystem::path(environment.home.empty() ? "/" : environment.home) / typed.substr(2);
    return typed;
}

// The English text whatever the locale: the screen shows code page 437 only.
std::string systemReason(int error) {
    const char* text = ::strerrordesc_np(error);
    return text != nullptr ? text : "Error " + std::to_string(error);
}

// What the player is told when the path typed (as it was typed) did not take the report.
std::string refusalText(const ReportOutcome& outcome, std::string_view typed) {
    const std::string named = std::string(REPORT_NOT_WRITTEN) + std::string(typed) + ": ";
    switch (outcome.refusal) {
    case ReportRefusal::gameFile: return std::string(REPORT_NOT_WRITTEN) + std::string(GAME_FILE_TEXT);
    case ReportRefusal::notRegularFile: return named + std::string(NOT_REGULAR_FILE_TEXT) + ".";
    case ReportRefusal::cannotOpen: return named + systemReason(outcome.error) + ".";
    case ReportRefusal::none: break;
    }
    return {};
}

// The start of the shell's line for a report: what was done with the record of which pilot.
std::string recordLine(const Session& session, const LoadedPilot& loaded, std::string_view done) {
    return std::string(done) + " the record of " + pilotInSlot(session.console.terminal, loaded);
}

// Asks for a path until one takes the report. A relative path is taken from the folder the
// editor was started in, which need not be the game's folder. The typed code page 437 bytes go
// back to the characters the player typed for the file name, in the terminal's character set.
void reportToFile(Session& session, const LoadedPilot& loaded) {
    Console& console = session.console;
    for (;;) {
        const std::optional<std::string> typed = askReportPath(console);
        if (!typed)
            return;
        const std::filesystem::path path =
            withHomeFolder(console.terminal.inTerminalCharset(*typed), session.environment);
        const ReportOutcome outcome = writeReportLines(session.folder, path, loaded.pilot, loaded.wingmen);
        if (outcome.refusal == ReportRefusal::none) {
            session.writesDone.push_back(recordLine(session, loaded, "wrote") + " to " +
                                         std::filesystem::absolute(path).lexically_normal().string());
            return;
        }
        tellAndWait(console, refusalText(outcome, *typed));
    }
}

// The printer's name comes from the environment: its characters are shown as far as the screen can.
std::string withPrinterName(std::string_view text, const std::string& printer) {
    std::string shown(text);
    if (const std::size_t mark = shown.find(PRINTER_MARK); mark != std::string::npos)
        shown.replace(mark, PRINTER_MARK.size(), utf8ToCp437(printer));
    return shown;
}

void showNotPrinted(Console& console, const PrintResult& result) {
    if (const auto text = noPrinterText(result.outcome)) {
        startScreen(console.screen, REPORT_FIRST_ROW);
        if (text->remedy.empty()) {
            tellAndWait(console, text->what);
            return;
        }
        writeLine(console.screen, withPrinterName(text->what, result.printer));
        tellAndWait(console, text->remedy);
    }
}

// Prints text, giving the print up when the player presses Ctrl-C meanwhile. A termination
// signal gives it up too, and is acted on again at the next read, which ends the program.
PrintResult printUnlessInterrupted(Console& console, const PrinterSettings& printer, const Environment& environment,
                                   const std::string& text) {
    PrintRequest request = startPrint(printer, environment, PRINT_JOB_TITLE, text);
    for (;;) {
        if (std::optional<PrintResult> result = awaitPrint(request, PRINT_WATCH_STEP))
            return *result;
        try {
            console.terminal.checkInterrupt();
        } catch (const Interrupted&) {
            abandonPrint(request);
            return {.outcome = PrintOutcome::abandoned, .printer = {}};
        }
    }
}

void reportToPrinter(Session& session, const LoadedPilot& loaded) {
    Console& console = session.console;
    startScreen(console.screen, REPORT_FIRST_ROW);
    writeLine(console.screen, "Please make sure your printer is on and that a new");
    tellAndWait(console, "sheet of paper is started.");
    const PrintResult result =
        printUnlessInterrupted(console, session.printer, session.environment, reportText(loaded.pilot, loaded.wingmen));
    if (result.outcome == PrintOutcome::sent)
        session.writesDone.push_back(recordLine(session, loaded, "printed"));
    showNotPrinted(console, result);
}

// Where a destination letter sends the report.
using ReportAction = void (*)(Session&, const LoadedPilot&);

// Both hotkeys are shown in lower case.
constexpr std::array<MenuEntry<ReportAction>, 2> DESTINATION_MENU = {{
    {'D', HotkeyPlace{1, 3, "Do you want to print this pilot's record to disk", 44},
     "Write the record to a file at a path you type.", reportToFile},
    {'P', HotkeyPlace{1, 4, "or to printer?", 6}, "Print the record.", reportToPrinter},
}};
static_assert(isSoundMenu(DESTINATION_MENU));

// Asks disk or printer until one of them is chosen; returns its entry.
const MenuEntry<ReportAction>& askDestination(Console& console) {
    Screen& screen = console.screen;
    startScreen(screen);
    writeMenuPlaces(screen, DESTINATION_MENU);
    return askMenuOnFixedRows(
        console, DESTINATION_MENU, 5, "--> ", DESTINATION_REPROMPT,
        {.title = "printing the record", .goBack = "This question has no way back: it waits for D or P."});
}

}  // namespace

void printPilotReport(Session& session) {
    if (const std::optional<LoadedPilot> loaded = choosePilot(session))
        askDestination(session.console).action(session, *loaded);
}

}  // namespace varnok
