// Printing through the CUPS library opened at print time: a missing library, a print server that
// never answers, a printer named in the environment, and the form each kind of queue gets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "report/private_scheduler.h"
#include "support/child_process.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"
#include "support/working_directory.h"

using namespace varnok;

namespace {

using namespace std::chrono_literals;

const std::string MAIN_MENU_TOP = "Welcome to the VARNOK Roster Editor(v2).  Please select a choice";

// A run in a roster folder of its own that types answers; by default it prints slot 1, confirms
// the sheet and takes note of a message with Enter.
struct PrintRun {
    ScriptedSession session;
    // A typed report path is taken from where the editor was started: here, the game's folder.
    WorkingDirectory startedIn{session.folder.dir};
    explicit PrintRun(std::initializer_list<std::string> answers = {"c", "1", "p", "", "", "q"}) {
        writeFileBytes(session.folder / "roster.dat", noiseRoster(17));
        session.type(answers);
    }
};

// The message screen after the sheet was confirmed, checked whole; then the main menu is back.
void expectMessageThenMainMenu(const ScriptedSession& session, const std::vector<std::string>& rows) {
    ASSERT_EQ(session.terminal.snapshots.size(), 6u);
    EXPECT_EQ(screenRows(session.snapshot(4)), rows);
    EXPECT_EQ(rowText(session.snapshot(5), 3), MAIN_MENU_TOP);
}

TEST(Printing, WithoutTheCupsLibraryItSaysSoAndTheMainMenuReturns) {
    const struct {
        const char* what;
        std::string library;
    } cases[] = {
        {"no such file", "/nonexistent/libcups.so.2"},
        {"a library without the CUPS functions", "libm.so.6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrintRun run;
        run.session.program.printer.cupsLibrary = c.library;
        EXPECT_EQ(run.session.run(), 0);
        expectMessageThenMainMenu(run.session, {
                                                   "",
                                                   "",
                                                   "Printing needs the CUPS library (libcups2).",
                                                   "Please install it, for example with: apt-get install libcups2",
                                                   "Please hit <Enter> to continue...",
                                               });
    }
}

TEST(Printing, APrintServerThatNeverAnswersIsGivenUpAfterTheTimeout) {
    // Asking for the default and asking for a named printer wait for the server in different ways.
    for (const char* printer : {"", "lpt1"}) {
        SCOPED_TRACE(std::string("PRINTER=") + printer);
        PrintRun run;
        SilentServer server;
        PrintServerEnvironment environment(server.socketPath(), server.folder / "client");
        run.session.program.environment.printer = printer;
        run.session.program.printer.answerTimeout = 1s;
        EXPECT_EQ(run.session.run(), 0);
        expectMessageThenMainMenu(run.session, {
                                                   "",
                                                   "",
                                                   "The record was not printed: the print server does not answer.",
                                                   "Please make sure the print service (CUPS) works, then try again.",
                                                   "Please hit <Enter> to continue...",
                                               });
    }
}

// The scheduler's queues: the raw default "lpt1", the raw "other", "page" with a driver that
// passes plain text on, "shell" with a driver that takes shell scripts and nothing the server can
// make of plain text, "pdf" with cups-filters' generic PDF driver where that is installed, and the
// class "solo" of lpt1 alone.
struct NamedPrinter : ::testing::Test {
    PrivateScheduler scheduler;
    std::optional<PrintServerEnvironment> environment;
    const std::optional<PrinterDescription> pdfDescription = genericPdfDescription("pdf");
    // Where the device of a queue other than lpt1 copies its jobs.
    std::filesystem::path printedBy(const std::string& queue) const { return scheduler.folder / (queue + "-printed"); }
    std::filesystem::path otherPrinted() const { return printedBy("other"); }
    // A scheduler started by root runs a queue's filters as the user lp, who must reach them: a
    // root folder closed to other users (as in some chroots) lets no filter run.
    bool filtersCanRun() const { return unprivilegedUserReaches((scheduler.folder / "bin/filter").string()); }
    void SetUp() override {
        if (!cupsdInstalled())
            GTEST_SKIP() << CUPSD_PATH << " is missing (Debian package cups)";
        std::string printers = twoQueueConfig(scheduler.printedPath(), otherPrinted()) +
                               queueConfig("page", printedBy("page")) + queueConfig("shell", printedBy("shell"));
        std::vector<PrinterDescription> descriptions{passingDescription("page", "text/plain"),
                                                     passingDescription("shell", "application/x-shell")};
        if (pdfDescription) {
            printers += queueConfig("pdf", printedBy("pdf"));
            descriptions.push_back(*pdfDescription);
        }
        ASSERT_TRUE(scheduler.start(printers, descriptions,
                                    "<Class solo>\nPrinter lpt1\nState Idle\nAccepting Yes\n</Class>\n"));
        environment.emplace(scheduler.socketPath(), scheduler.folder / "client");
    }
};

// Prints slot 1 on the queue PRINTER names, then writes its record to disk.txt.
struct PrintAndWrite {
    PrintRun run{{"c", "1", "p", "", "c", "1", "d", "disk.txt", "q"}};
    PrintAndWrite(const std::string& queue, const std::string& pilotName) {
        std::string roster = noiseRoster(17);
        setPilotName(roster, 0, pilotName);
        writeFileBytes(run.session.folder / "roster.dat", roster);
        ::setenv("PRINTER", queue.c_str(), 1);
        EXPECT_EQ(run.session.run(), 0);
        ::unsetenv("PRINTER");
    }
    std::string written() const { return readFileBytes(run.session.folder / "disk.txt"); }
};

// text with every occurrence of from replaced by to.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

TEST_F(NamedPrinter, APrinterNamedInTheEnvironmentThatDoesNotExistIsNamedInTheMessage) {
    const struct {
        std::string Environment::*variable;
        const char* value;
    } cases[] = {
        {&Environment::printer, "nosuch"},
        {&Environment::lpDest, "nosuch"},
        {&Environment::lpDest, "nosuch/draft"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variable == &Environment::lpDest ? "LPDEST=" : "PRINTER=") + c.value);
        PrintRun run;
        run.session.program.environment.*c.variable = c.value;
        EXPECT_EQ(run.session.run(), 0);
        expectMessageThenMainMenu(
            run.session, {
                             "",
                             "",
                             "The record was not printed: there is no printer named " + std::string(c.value) + ".",
                             "Please set PRINTER or LPDEST to a printer that lpstat -p lists, or unset it.",
                             "Please hit <Enter> to continue...",
                         });
    }
    EXPECT_FALSE(std::filesystem::exists(scheduler.printedPath()));
    EXPECT_FALSE(std::filesystem::exists(otherPrinted()));
}

TEST_F(NamedPrinter, APrinterNamedInTheEnvironmentGetsTheReportInsteadOfTheDefault) {
    // LPDEST comes before PRINTER, and PRINTER=lp names no printer at all.
    const struct {
        const char* lpdest;
        const char* printer;
        bool toOther;
    } cases[] = {
        {"other", "lpt1", true},
        {"", "other", true},
        {"", "lp", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("LPDEST=") + c.lpdest + " PRINTER=" + c.printer);
        PrintRun run({"c", "1", "p", "", "c", "1", "d", "disk.txt", "q"});
        run.session.program.environment.lpDest = c.lpdest;
        run.session.program.environment.printer = c.printer;
        EXPECT_EQ(run.session.run(), 0);
        const std::filesystem::path printed = c.toOther ? otherPrinted() : scheduler.printedPath();
        EXPECT_EQ(waitForFile(printed), readFileBytes(run.session.folder / "disk.txt")) << scheduler.errorLog();
        // The shell is told of the print as of any write.
        EXPECT_EQ(run.session.program.writesDone,
                  (std::vector<std::string>{"printed the record of pilot \"Pilot 1\" in slot 1",
                                            "wrote the record of pilot \"Pilot 1\" in slot 1 to " +
                                                (run.session.folder / "disk.txt").string()}));
        EXPECT_FALSE(std::filesystem::exists(c.toOther ? scheduler.printedPath() : otherPrinted()));
        std::filesystem::remove(printed);
    }
}

TEST_F(NamedPrinter, AQueueWithADriverGetsTheRecordAsUtf8TextAndARawOneItsCodePage437Bytes) {
    // A class may hold queues of either kind, and a queue with a driver may have no way to lay out
    // plain text: they get the raw job every queue takes.
    const struct {
        const char* queue;
        bool raw;
        bool toLpt1;
    } cases[] = {{"lpt1", true, true}, {"page", false, false}, {"solo", true, true}, {"shell", true, false}};
    if (!filtersCanRun())
        GTEST_SKIP() << "a user other than root cannot reach the print server's filters on this machine";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        // 0x82 is the accented e of code page 437.
        const PrintAndWrite print(c.queue, "Ren\x82 Aubert");
        const std::filesystem::path printed = c.toLpt1 ? scheduler.printedPath() : printedBy(c.queue);
        const std::string bytes = waitForFile(printed);
        const std::string written = print.written();
        ASSERT_NE(written.find("Ren\x82 Aubert"), std::string::npos);
        EXPECT_EQ(bytes, c.raw ? written : replaced(replaced(written, "\r\n", "\n"), "\x82", "\xC3\xA9"))
            << scheduler.errorLog();
        std::filesystem::remove(printed);
    }
}

constexpr const char* PDFINFO_PATH = "/usr/bin/pdfinfo";

TEST_F(NamedPrinter, APdfPrinterGetsTheRecordOnOnePage) {
    if (!pdfDescription)
        GTEST_SKIP() << "cups-filters' generic PDF printer is missing (Debian package cups-filters)";
    if (::access(PDFINFO_PATH, X_OK) != 0)
        GTEST_SKIP() << PDFINFO_PATH << " is missing (Debian package poppler-utils)";
    if (!filtersCanRun())
        GTEST_SKIP() << "a user other than root cannot reach the print server's filters on this machine";
    const PrintAndWrite print("pdf", "Ren\x82 Aubert");
    // The driver puts a printer job language header before the PDF, which pdfinfo passes over.
    ASSERT_NE(waitForFile(printedBy("pdf")).find("%PDF-"), std::string::npos) << scheduler.errorLog();
    const std::string information =
        commandOutput(std::string(PDFINFO_PATH) + " '" + printedBy("pdf").string() + "' 2>&1");
    EXPECT_NE(information.find("\nPages:           1\n"), std::string::npos) << information;
}

}  // namespace
