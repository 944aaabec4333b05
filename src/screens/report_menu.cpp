#include "screens/report_menu.h"

#include <array>
#include <optional>
#include <string_view>

#include "base/cp437.h"
#include "report/pilot_report.h"
#include "report/printer.h"
#include "roster/roster_file.h"
#include "screens/pilot_list.h"
#include "tui/answers.h"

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
    case PrintOutcome::sent:
        return std::nullopt;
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
    case PrintOutcome::noSuchPrinter:
        return NoPrinterText{
            .what = "The record was not printed: there is no printer named <printer>.",
            .remedy = "Please set PRINTER or LPDEST to a printer that lpstat -p lists, or unset it."};
    }
    return std::nullopt;
}

constexpr FixedRowReprompt DESTINATION_REPROMPT{.column = 1,
                                                .messageRow = 5,
                                                .message = "Please type in either a 'P' or a 'D'",
                                                .paddedArrow = "-->                   ",
                                                .answerColumn = 5,
                                                .messageColour = LABEL_COLOUR};

// Asks disk or printer until one of them is chosen; returns 'D' or 'P'.
char askDestination(Console& console) {
    Screen& screen = console.screen;
    startScreen(screen, REPORT_FIRST_ROW);
    writeText(screen, "Do you want to print this pilot's record to ");
    writeHotkey(screen, 'd');
    writeLine(screen, "isk");
    writeText(screen, "or to ");
    writeHotkey(screen, 'p');
    writeLine(screen, "rinter?");
    writeText(screen, "--> ");
    setColour(screen, VALUE_COLOUR);
    return upperCase(askAgainOnFixedRows(console, readLetterAnswer(console), "DP", DESTINATION_REPROMPT));
}

// What the player is told when the typed path may not take the report; nothing when it took it.
constexpr std::string_view refusedPathText(ReportRefusal refusal) {
    switch (refusal) {
    case ReportRefusal::none:
        return {};
    case ReportRefusal::gameFile:
        return "Report not written: that path names one of the game's own files.";
    case ReportRefusal::notRegularFile:
        return "Report not written: that path names no regular file.";
    }
    return {};
}

// Asks for the report's path until something is typed; the answer echoes in the label colour.
std::string askReportPath(Console& console) {
    for (;;) {
        startScreen(console.screen, REPORT_FIRST_ROW);
        writeLine(console.screen, "Please type in a path and name for the output file.");
        writeText(console.screen, "--> ");
        std::string path = readTextAnswer(console);
        if (!path.empty())
            return path;
    }
}

// Asks for a path until one takes the report. A relative path is taken from the folder the
// editor was started in, which need not be the game's folder. The typed code page 437 bytes go
// back to the characters the player typed for the file name, in the terminal's character set.
void reportToFile(Console& console, const GameFolder& folder, const PilotRecord& pilot, const WingmanTable& wingmen) {
    for (;;) {
        const ReportRefusal refusal =
            writeReportLines(folder, console.terminal.inTerminalCharset(askReportPath(console)), pilot, wingmen);
        if (refusal == ReportRefusal::none)
            return;
        tellAndWait(console, refusedPathText(refusal));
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
        writeLine(console.screen, withPrinterName(text->what, result.printer));
        tellAndWait(console, text->remedy);
    }
}

void reportToPrinter(Console& console, const PrinterSettings& printer, const PilotRecord& pilot,
                     const WingmanTable& wingmen) {
    startScreen(console.screen, REPORT_FIRST_ROW);
    writeLine(console.screen, "Please make sure your printer is on and that a new");
    tellAndWait(console, "sheet of paper is started.");
    showNotPrinted(console, printRaw(printer, PRINT_JOB_TITLE, reportText(pilot, wingmen)));
}

} // namespace

void printPilotReport(Console& console, const GameFolder& folder, const PrinterSettings& printer) {
    PilotRecord pilot;
    WingmanTable wingmen;
    loadPilot(folder, selectPilot(console, folder), pilot, wingmen);
    if (askDestination(console) == 'D')
        reportToFile(console, folder, pilot, wingmen);
    else
        reportToPrinter(console, printer, pilot, wingmen);
}

} // namespace varnok
