#include "report/pilot_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>

#include "console/answers.h"
#include "console/cp437.h"
#include "console/failure.h"
#include "console/open_file.h"
#include "console/pilot_selection.h"
#include "report/printer.h"
#include "roster/pilot_storage.h"

namespace {

constexpr std::string_view LINE_END = "\r\n";
constexpr std::string_view MEDAL_HEADER =
    "                              CMOH  DFC   SS  BSV  ACV  ACM  PH   NDS";
// Names are padded to this width so that the medal groups line up under the header.
constexpr std::size_t NAME_COLUMN_WIDTH = 25;
constexpr std::string_view MEDAL_GAP = "    ";
constexpr std::string_view PRINT_JOB_TITLE = "VARNOK pilot record";

// What the player is told when the report could not reach a printer, one row per outcome.
struct NoPrinterText {
    PrintOutcome outcome;
    std::string_view what;
    std::string_view remedy;
};
constexpr std::array<NoPrinterText, 2> NO_PRINTER_TEXTS = {{
    {PrintOutcome::NoPrintServer, "The record was not printed: no print server answers.",
     "Please make sure the print service (CUPS) is running."},
    {PrintOutcome::NoDefaultPrinter, "The record was not printed: there is no default printer.",
     "Please choose one, for example with: lpoptions -d <printer>"},
}};

std::string medalRow(std::string_view rank, std::string_view name, const Medals& medals) {
    std::string row(rank);
    row += ' ';
    row += name;
    if (name.size() < NAME_COLUMN_WIDTH)
        row.append(NAME_COLUMN_WIDTH - name.size(), ' ');
    for (std::int16_t count : medals) {
        row += MEDAL_GAP;
        row += std::to_string(count);
    }
    return row;
}

void startReportScreen(Screen& screen) {
    clearScreen(screen);
    setColour(screen, LABEL_COLOUR);
    writeLineEnd(screen);
    writeLineEnd(screen);
}

void writeTextLine(Screen& screen, std::string_view text) {
    writeText(screen, text);
    writeLineEnd(screen);
}

constexpr FixedRowReprompt DESTINATION_REPROMPT{1, 5, "Please type in either a 'P' or a 'D'",
                                                "-->                   ", 5, LABEL_COLOUR};

// Asks disk or printer until one of them is chosen; returns 'D' or 'P'.
char askDestination(Console& console) {
    Screen& screen = console.screen;
    startReportScreen(screen);
    writeText(screen, "Do you want to print this pilot's record to ");
    writeHotkey(screen, 'd');
    writeTextLine(screen, "isk");
    writeText(screen, "or to ");
    writeHotkey(screen, 'p');
    writeTextLine(screen, "rinter?");
    writeText(screen, "--> ");
    setColour(screen, VALUE_COLOUR);
    return upperCase(askAgainOnFixedRows(console, readLetterAnswer(console), "DP", DESTINATION_REPROMPT));
}

// Asks for the report's path until something is typed; the answer echoes in the label colour.
std::string askReportPath(Console& console) {
    for (;;) {
        startReportScreen(console.screen);
        writeTextLine(console.screen, "Please type in a path and name for the output file.");
        writeText(console.screen, "--> ");
        std::string path = readTextAnswer(console);
        if (!path.empty())
            return path;
    }
}

void reportToFile(Console& console, const GameFolder& folder, const PilotRecord& pilot, const WingmanTable& wingmen) {
    // A relative path is taken from the folder the editor works in, which is the current directory.
    // The typed code page 437 bytes go back to the characters the player typed for the file name.
    writeReportLines(folder.dir / cp437ToUtf8(askReportPath(console)), pilot, wingmen);
}

void showNoPrinter(Console& console, PrintOutcome outcome) {
    for (const NoPrinterText& text : NO_PRINTER_TEXTS) {
        if (text.outcome != outcome)
            continue;
        startReportScreen(console.screen);
        writeTextLine(console.screen, text.what);
        writeTextLine(console.screen, text.remedy);
        writeTextLine(console.screen, "Please hit <Enter> to continue...");
        waitForEnter(console);
    }
}

void reportToPrinter(Console& console, const PilotRecord& pilot, const WingmanTable& wingmen) {
    startReportScreen(console.screen);
    writeTextLine(console.screen, "Please make sure your printer is on and that a new");
    writeTextLine(console.screen, "sheet of paper is started.");
    writeTextLine(console.screen, "Please hit <Enter> to continue...");
    waitForEnter(console);
    showNoPrinter(console, printRaw(PRINT_JOB_TITLE, reportText(pilot, wingmen)));
}

// Writes all of text, going on after partial writes.
void writeAll(const OpenFile& file, std::string_view text) {
    while (!text.empty()) {
        ssize_t written = ::write(file.fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            failWithErrno("write", file.path);
        if (written == 0)
            failIo(WRITE_INCOMPLETE, "cannot write " + file.path);
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

std::string reportText(const PilotRecord& pilot, const WingmanTable& wingmen) {
    std::string lines[] = {
        nameText(pilot.squadronName),
        "",
        "Total Score : " + std::to_string(pilot.totalScore),
        "High Score : " + std::to_string(pilot.bestScore),
        std::to_string(pilot.missions) + " missions",
        std::to_string(pilot.campaigns) + " campaigns",
        std::to_string(pilot.phoenixes) + " phoenixes",
        "",
        "Medals",
        std::string(MEDAL_HEADER),
        medalRow(pilot.rank, nameText(pilot.name), pilot.medals),
    };
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += LINE_END;
    }
    for (const WingmanRecord& wingman : wingmen) {
        text += medalRow(wingman.rank, nameText(wingman.name), wingman.medals);
        text += LINE_END;
    }
    return text;
}

void writeReportLines(const std::filesystem::path& path, const PilotRecord& pilot, const WingmanTable& wingmen) {
    const std::string text = reportText(pilot, wingmen);
    OpenFile file;
    openFile(file, path, O_WRONLY | O_CREAT | O_TRUNC);
    writeAll(file, text);
    closeFile(file);
}

void printPilotReport(Console& console, const GameFolder& folder) {
    PilotRecord pilot;
    WingmanTable wingmen;
    loadPilot(folder, selectPilot(console, folder), pilot, wingmen);
    if (askDestination(console) == 'D')
        reportToFile(console, folder, pilot, wingmen);
    else
        reportToPrinter(console, pilot, wingmen);
}
