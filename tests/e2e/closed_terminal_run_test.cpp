// The real program whose terminal is closed while it draws or ends: it ends at once, whatever the
// moment.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "e2e/pty_session.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

struct ClosedTerminal : ::testing::Test {
    TempFolder folder;
    void SetUp() override { writeFileBytes(folder / "roster.dat", noiseRoster(7)); }
};

}  // namespace

TEST_F(ClosedTerminal, ATerminalClosedDuringARedrawEndsTheProgramAsAHangUp) {
    // Each run closes the terminal a little later into a redraw: one Ctrl-L, a storm of them, or a
    // resize, so that the close falls before, within and after the screen's bytes.
    constexpr int RUNS = 30;
    for (int run = 0; run < RUNS; ++run) {
        PtySession session(folder.dir);
        ASSERT_TRUE(session.waitForText("Q. quit.")) << run << session.screenText();
        switch (run % 3) {
        case 0: session.send(keys::CTRL_L); break;
        case 1:
            for (int i = 0; i < 20; ++i)
                session.send(keys::CTRL_L);
            break;
        default: session.resize(80, 24); break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds{(run * 137) % 3000});
        session.hangUp();
        EXPECT_EQ(session.waitForExit(), 100) << "run " << run;
    }
}

TEST_F(ClosedTerminal, ATerminalClosedWhileTheProgramEndsLetsItEnd) {
    // The close falls on the farewell, the terminal's restoring or the program's exit (where a
    // sanitizer build checks for leaks); about one run in a hundred met the last of these.
    constexpr int RUNS = 120;
    for (int run = 0; run < RUNS; ++run) {
        PtySession session(folder.dir);
        ASSERT_TRUE(session.waitForText("Q. quit.")) << run << session.screenText();
        session.send("q\r");
        std::this_thread::sleep_for(std::chrono::microseconds{(run * 173) % 20000});
        session.hangUp();
        const std::optional<int> status = session.waitForExit();
        EXPECT_TRUE(status == 0 || status == 100) << "run " << run << ": status " << status.value_or(-1);
    }
}
