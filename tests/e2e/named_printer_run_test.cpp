// The real editor prints to the printer that LPDEST or PRINTER names in the environment it was
// started with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/pty_session.h"
#include "report/private_scheduler.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

TEST(NamedPrinterRun, APrinterNamedInTheEditorsEnvironmentIsTheOneAskedFor) {
    if (!cupsdInstalled())
        GTEST_SKIP() << CUPSD_PATH << " is missing (Debian package cups)";
    // The scheduler has to run before its socket is put in the environment, and both must be in
    // place before a session starts the editor, which takes its environment at that moment.
    PrivateScheduler scheduler;
    ASSERT_TRUE(scheduler.start(defaultQueueConfig(scheduler.printedPath())));
    PrintServerEnvironment environment(scheduler.socketPath(), scheduler.folder / "client");
    TempFolder folder;
    writeFileBytes(folder / "roster.dat", noiseRoster(7));
    for (const std::string variable : {"LPDEST", "PRINTER"}) {
        SCOPED_TRACE(variable);
        // The scheduler has a default queue, so an editor that ignored the variable would print
        // there instead of reporting that nosuch does not exist.
        PtySession session(folder.dir, {.environment = {variable + "=nosuch"}});
        ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
        session.send("c\r1\rp\r");
        ASSERT_TRUE(session.waitForText("sheet of paper is started.")) << session.screenText();
        session.send("\r");
        ASSERT_TRUE(session.waitForText("there is no printer named nosuch.")) << session.screenText();
        session.send("\r");
        ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
        session.send("q\r");
        EXPECT_EQ(session.waitForExit(), 0);
    }
    // Checked once after both runs: neither may have fallen back to the default queue, whose
    // output would have made this file.
    EXPECT_FALSE(std::filesystem::exists(scheduler.printedPath()));
}
