#include "screens/report_menu.h"

#include <array>
#include <string_view>

#include "base/cp437.h"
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

// What the player is told when the report was not printed, one row per outcome; PRINTER_MARK in a
// row stands for the printer the player named.
struct NoPrinterText {
    PrintOutcome outcome;
    std::string_view what;
    std::string_view remedy;
};
constexpr std::string_view PRINTER_MARK = "<printer>";
constexpr std::array<NoPrinterText, 5> NO_PRINTER_TEXTS = {{
    {.outcome = PrintOutcome::noCupsLibrary,
     .what = "Printing needs the CUPS library (libcups2).",
     .remedy = "Please install it, for example with: apt-get install libcups2"},
    {.outcome = PrintOutcome::noPrintServer,
     .what = "The record was not printed: no print server answers.",
     .remedy = "Please make sure the print service (CUPS) is running."},
    {.outcome = PrintOutcome::serverSilent,
     .what = "The record was not printed: the print server does not answer.",
     .remedy = "Please make sure the print service (CUPS) works, then try again."},
    {.outcome = PrintOutcome::noDefaultPrinter,
     .what = "The record was not printed: there is no default printer.",
     .remedy = "Please choose one, for example with: lpoptions -d <printer>"},
    {.outcome = PrintOutcome::noSuchPrinter,
     .what = "The record was not printed: there is no printer named <printer>.",
     .remedy = "Please set PRINTER or LPDEST to a printer that lpstat -p lists, or unset it."},
}};

constexpr FixedRowReprompt DESTINATION_REPROMPT{.column = 1,
                                                .messageRow = 5,
                                                .message = "Please type in either a 'P' or a 'D'",
                                                .paddedArrow = "-->                   ",
                                                .answerColumn = 5,
                                                .messageColour = LABEL_COLOUR};

// What the player is told when the typed path may not take the report, one row per refusal.
struct RefusedPathText {
    ReportRefusal refusal;
    std::string_view text;
};
constexpr std::array<RefusedPathText, 2> REFUSED_PATH_TEXTS = {{
    {.refusal = ReportRefusal::gameFile, .text = "Report not written: that path names one of the game's own files."},
    {.refusal = ReportRefusal::notRegularFile, .text = "Report not written: that path names no regular file."},
}};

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
void reportToFile(Session& session, const LoadedPilot& loaded) {
    Console& console = session.console;
    for (;;) {
        const ReportRefusal refusal = writeReportLines(
            session.folder, console.terminal.inTerminalCharset(askReportPath(console)), loaded.pilot, loaded.wingmen);
        if (refusal == ReportRefusal::none)
            return;
        for (const RefusedPathText& row : REFUSED_PATH_TEXTS)
            if (row.refusal == refusal)
                tellAndWait(console, row.text);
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
    for (const NoPrinterText& text : NO_PRINTER_TEXTS) {
        if (text.outcome != result.outcome)
            continue;
        startScreen(console.screen, REPORT_FIRST_ROW);
        writeLine(console.screen, withPrinterName(text.what, result.printer));
        tellAndWait(console, text.remedy);
    }
}

void reportToPrinter(Session& session, const LoadedPilot& loaded) {
    Console& console = session.console;
    startScreen(console.screen, REPORT_FIRST_ROW);
    writeLine(console.screen, "Please make sure your printer is on and that a new");
    tellAndWait(console, "sheet of paper is started.");
    showNotPrinted(console, printRaw(session.printer, PRINT_JOB_TITLE, reportText(loaded.pilot, loaded.wingmen)));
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
    return askMenuOnFixedRows(console, DESTINATION_MENU, 5, "--> ", DESTINATION_REPROMPT);
}

} // namespace

void printPilotReport(Session& session) {
    const LoadedPilot loaded = choosePilot(session);
    askDestination(session.console).action(session, loaded);
}

} // namespace varnok
