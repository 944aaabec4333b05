// Printing through the CUPS library opened at print time: a missing library, a print server that
// never answers, and a printer named in the environment.
#include <gtest/gtest.h>

#include <optional>

#include "report/private_scheduler.h"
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

struct NamedPrinter : ::testing::Test {
    PrivateScheduler scheduler;
    std::optional<PrintServerEnvironment> environment;
    std::filesystem::path otherPrinted() const { return scheduler.folder / "other-printed"; }
    void SetUp() override {
        if (!cupsdInstalled())
            GTEST_SKIP() << CUPSD_PATH << " is missing (Debian package cups)";
        ASSERT_TRUE(scheduler.start(twoQueueConfig(scheduler.printedPath(), otherPrinted())));
        environment.emplace(scheduler.socketPath(), scheduler.folder / "client");
    }
};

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

}  // namespace
