// The real program in a pseudo-terminal told to stop by a signal, or pressed to while it ends: the
// shell always gets its terminal back.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include "e2e/pty_session.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

struct TerminalSignals : ::testing::Test {
    TempFolder folder;
    void SetUp() override { writeFileBytes(folder / "roster.dat", noiseRoster(5)); }
};

}  // namespace

TEST_F(TerminalSignals, ATerminationSignalEndsTheProgramWithTheTerminalRestored) {
    struct Case {
        const char* name;
        int signalNumber;
        int status;
        const char* lineLeft;  // what the shell is shown, if anything
    };
    const Case cases[] = {
        {.name = "SIGTERM", .signalNumber = SIGTERM, .status = 128 + SIGTERM, .lineLeft = nullptr},
        {.name = "SIGHUP",
         .signalNumber = SIGHUP,
         .status = 100,
         .lineLeft = "Runtime error 100: the terminal hung up"},
        {.name = "SIGINT", .signalNumber = SIGINT, .status = 130, .lineLeft = nullptr},
        {.name = "SIGQUIT", .signalNumber = SIGQUIT, .status = 128 + SIGQUIT, .lineLeft = nullptr},
        {.name = "SIGALRM", .signalNumber = SIGALRM, .status = 128 + SIGALRM, .lineLeft = nullptr},
        {.name = "SIGUSR1", .signalNumber = SIGUSR1, .status = 128 + SIGUSR1, .lineLeft = nullptr},
        {.name = "SIGUSR2", .signalNumber = SIGUSR2, .status = 128 + SIGUSR2, .lineLeft = nullptr},
        {.name = "SIGVTALRM", .signalNumber = SIGVTALRM, .status = 128 + SIGVTALRM, .lineLeft = nullptr},
        {.name = "SIGRTMIN", .signalNumber = SIGRTMIN, .status = 128 + SIGRTMIN, .lineLeft = nullptr},
    };
    for (const Case& c : cases) {
        PtySession session(folder.dir);
        ASSERT_TRUE(session.waitForText("Q. quit.")) << c.name << session.screenText();
        session.send("ab");
        ASSERT_TRUE(session.waitUntil([&] { return session.rowText(11) == "--> ab"; })) << c.name;
        session.settle();
        ASSERT_FALSE(session.terminalInLineMode()) << c.name;
        session.signal(c.signalNumber);
        EXPECT_EQ(session.waitForExit(), c.status) << c.name << session.screenText();
        EXPECT_FALSE(session.altScreen()) << c.name;
        EXPECT_TRUE(session.cursorShown()) << c.name;
        EXPECT_TRUE(session.terminalInLineMode()) << c.name;
        EXPECT_EQ(session.rowHolding("Q. quit."), 0) << c.name << session.screenText();
        if (c.lineLeft != nullptr) {
            EXPECT_NE(session.rowHolding(c.lineLeft), 0) << c.name << session.screenText();
        }
    }
}

TEST_F(TerminalSignals, CtrlZAndCtrlCWhileTheProgramEndsLeaveItEndingCleanly) {
    // The keys reach the program as signals only once curses has given the terminal back, while it
    // is tearing itself down: many runs with the keys pressed all along hit that moment.
    constexpr int RUNS = 12;
    constexpr int MOST_KEY_PAIRS = 5000;
    for (int run = 0; run < RUNS; ++run) {
        PtySession session(folder.dir);
        ASSERT_TRUE(session.waitForText("Q. quit.")) << run << session.screenText();
        session.send("q\r");
        for (int pair = 0; pair < MOST_KEY_PAIRS && !session.childEnded(); ++pair) {
            try {
                session.send(std::string(keys::CTRL_Z) + keys::CTRL_C);
            } catch (const std::runtime_error&) {
                break;  // the program has gone and the terminal with it
            }
            session.pump(std::chrono::milliseconds{1});
        }
        std::optional<int> status = session.waitForExit();
        ASSERT_TRUE(status == 0 || status == 130)
            << "run " << run << ": status " << status.value_or(-1) << session.screenText();
        EXPECT_TRUE(session.terminalInLineMode()) << run;
    }
}

TEST_F(TerminalSignals, AWritePastTheFileSizeLimitFailsWithTheTerminalRestored) {
    // The kernel answers such a write with SIGXFSZ, which would end the program on the spot.
    const std::filesystem::path limited = folder / "limited.sh";
    writeFileBytes(limited, "#!/bin/sh\nulimit -f 0\nexec '" VARNOK_BINARY "'\n");
    std::filesystem::permissions(limited, std::filesystem::perms::owner_all);
    PtySession session(folder.dir, {.binary = limited.string()});
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    session.send("c\r");
    ASSERT_TRUE(session.waitForText("Which pilot")) << session.screenText();
    session.send("1\r");
    ASSERT_TRUE(session.waitForText("isk")) << session.screenText();
    session.send("d\r");
    ASSERT_TRUE(session.waitForText("Please type in a path")) << session.screenText();
    session.send("record.txt\r");
    EXPECT_EQ(session.waitForExit(), EFBIG) << session.screenText();
    EXPECT_TRUE(session.terminalInLineMode());
    EXPECT_NE(session.rowHolding("Runtime error 27"), 0) << session.screenText();
}
