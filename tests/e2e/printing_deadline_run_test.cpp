// A print server that keeps sending a byte now and then must not hold the editor: the whole print
// has one deadline, and Ctrl-C gives it up at once.
#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "e2e/pty_session.h"
#include "report/private_scheduler.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

using namespace std::chrono_literals;

// The real editor in a pseudo-terminal, printing slot 1 to a print server that trickles.
struct TricklingPrint : ::testing::Test {
    // The order of these members matters. The environment is built from the server's socket, and
    // as members are destroyed in reverse, the session goes first, while its server still stands.
    TempFolder folder;
    TricklingServer server;
    PrintServerEnvironment environment{server.socket.path, server.socket.folder / "client"};
    // Optional because the editor may start only once SetUp has written the roster it opens.
    std::optional<PtySession> session;

    void SetUp() override {
        writeFileBytes(folder / "roster.dat", noiseRoster(7));
        session.emplace(folder.dir);
        ASSERT_TRUE(session->waitForText("Q. quit.")) << session->screenText();
        session->send("c\r1\rp\r");
        ASSERT_TRUE(session->waitForText("sheet of paper is started.")) << session->screenText();
        session->send("\r");
        // Each test body thus begins with the print already at the server. Had the signal or
        // Ctrl-C come earlier, it would have met the editor outside the print.
        ASSERT_TRUE(server.socket.waitForCount());
    }
};

}  // namespace

// The wait of 30 s leaves a slow machine ample room beyond the deadline, yet is far too short for
// a print that followed the trickle to its end.
TEST_F(TricklingPrint, IsGivenUpAtTheDeadlineAndTheMainMenuReturns) {
    // The deadline is 10 s; a print that went on with the trickle would take minutes.
    ASSERT_TRUE(session->waitForText("The record was not printed: the print server does not answer.", 30s))
        << session->screenText();
    session->send("\r");
    ASSERT_TRUE(session->waitForText("Q. quit.")) << session->screenText();
    session->send("q\r");
    EXPECT_EQ(session->waitForExit(), 0);
}

TEST_F(TricklingPrint, CtrlCGivesItUpAndTheMainMenuReturns) {
    session->send(keys::CTRL_C);
    // Two things tell this from the deadline: 3 s is well under its 10 s, and the full stop after
    // "printed" does not match its message, which has a colon there.
    ASSERT_TRUE(session->waitForText("The record was not printed.", 3s)) << session->screenText();
    EXPECT_EQ(session->rowText(4), "Please hit <Enter> to continue...");
    session->send("\r");
    ASSERT_TRUE(session->waitForText("Q. quit.")) << session->screenText();
    session->send("q\r");
    EXPECT_EQ(session->waitForExit(), 0);
}

TEST_F(TricklingPrint, SigtermEndsTheEditorWithTheTerminalRestored) {
    session->settle();
    session->signal(SIGTERM);
    EXPECT_TRUE(session->waitForTerminalBack(3s)) << session->screenText();
    // A status of 128 plus the signal's number is the shell's convention for a program ended by a
    // signal; for SIGTERM, 15, that is 143.
    EXPECT_EQ(session->waitForExit(), 128 + SIGTERM) << session->screenText();
    EXPECT_TRUE(session->terminalInLineMode());
}

TEST(StalledPrint, CtrlCCancelsTheJobTheServerHadAlreadyCreated) {
    if (!cupsdInstalled())
        GTEST_SKIP() << CUPSD_PATH << " is missing (Debian package cups)";
    PrivateScheduler scheduler;
    ASSERT_TRUE(scheduler.start(defaultQueueConfig(scheduler.printedPath())));
    // The editor is pointed at the proxy's socket and not at the scheduler's, so its requests pass
    // through the proxy, while the scheduler behind it keeps the real job and the log.
    StallingProxy proxy(scheduler.socketPath());
    PrintServerEnvironment environment(proxy.socket.path, scheduler.folder / "client");
    TempFolder folder;
    writeFileBytes(folder / "roster.dat", noiseRoster(7));
    PtySession session(folder.dir);
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    session.send("c\r1\rp\r");
    ASSERT_TRUE(session.waitForText("sheet of paper is started.")) << session.screenText();
    session.send("\r");
    // Ctrl-C must wait for this: sent sooner, it could end the print before there was a job to
    // cancel.
    ASSERT_TRUE(proxy.socket.waitForCount());
    session.send(keys::CTRL_C);
    ASSERT_TRUE(session.waitForText("The record was not printed.", 5s)) << session.screenText();
    // The scheduler logs a request once it has answered it.
    std::string accessLog;
    // Reads the whole log again every 100 ms, up to 30 times, so about 3 s at most, and stops as
    // soon as the entry is there.
    for (int tries = 0; tries < 30 && accessLog.find("Cancel-Job successful-ok") == std::string::npos; ++tries) {
        std::this_thread::sleep_for(100ms);
        accessLog = readFileBytes(scheduler.folder / "log/access_log");
    }
    EXPECT_NE(accessLog.find("Cancel-Job successful-ok"), std::string::npos) << accessLog;
    session.send("\r");
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    session.send("q\r");
    EXPECT_EQ(session.waitForExit(), 0);
    // The cancelled job must also have left no output, which the log entry alone would not show.
    EXPECT_FALSE(std::filesystem::exists(scheduler.printedPath()));
}
