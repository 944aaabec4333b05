// The real program's import list in a pseudo-terminal: Ctrl-C acts while a huge exchange file is
// being read, and an exchange file replaced while its list is shown is not imported from blindly.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "e2e/pty_answer.h"
#include "e2e/pty_session.h"
#include "roster/roster_file.h"
#include "support/exchange_entry.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

// An entry any roster can store, under the given name.
std::string plainEntry(const std::string& name) {
    return entry({name, "CPT", "@", "A", "B", "@", "@", "@", "@", "@", "This is your picture"});
}

// From the main menu to the question of which wingman the import replaces, for pilot 1.
void startImport(PtySession& session) {
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    answer(session, "b", "1.");
    answer(session, "1", "xport a wingman");
    answer(session, "i", "Which wingman do you want to replace?");
}

// From the main menu to a list being read, for wingman A of pilot 1; the read is let get going.
void startListRead(PtySession& session) {
    startImport(session);
    session.send(std::string("a") + keys::ENTER);
    session.settle(std::chrono::milliseconds{300});
}

struct ExchangeImportRun : ::testing::Test {
    TempFolder folder;
    std::string roster = noiseRoster(5);
    void SetUp() override { writeFileBytes(folder / "roster.dat", roster); }
    std::filesystem::path exchange() const { return folder / "vnokwing.dat"; }
    // An exchange file whose first name line is a hole of `hole` zero bytes, and an entry after it.
    void holeBeforeSecondEntry(off_t hole) const {
        const std::string tail = "\r\n" + plainEntry("Second");
        const int fd = ::open(exchange().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), hole), static_cast<ssize_t>(tail.size()));
        ::close(fd);
    }
};

}  // namespace

TEST_F(ExchangeImportRun, CtrlCEndsTheProgramWhileAHugeExchangeFileIsRead) {
    // The first name line is a hole of 4 GB of zero bytes: reading past it takes many seconds.
    holeBeforeSecondEntry(4L << 30);
    PtySession session(folder.dir);
    startListRead(session);
    session.send(keys::CTRL_C);
    EXPECT_TRUE(session.waitForTerminalBack(std::chrono::milliseconds{2000})) << session.screenText();
    EXPECT_EQ(session.waitForExit(), 130) << session.screenText();
    EXPECT_TRUE(session.terminalInLineMode());
    EXPECT_EQ(readFileBytes(folder / "roster.dat"), roster);
}

TEST_F(ExchangeImportRun, KeysTypedWhileAHugeExchangeFileIsReadAnswerTheListInTheirOrder) {
    holeBeforeSecondEntry(512L << 20);
    PtySession session(folder.dir);
    startListRead(session);
    // Quits the list as soon as it is shown; in another order, the Enter would come first.
    session.send(std::string("q") + keys::ENTER);
    // The replace question again, with nothing typed at its arrow yet.
    ASSERT_TRUE(session.waitUntil(
        [&] { return session.rowText(3) == "Which wingman do you want to replace?" && session.rowText(10) == "-->"; },
        std::chrono::milliseconds{60000}))
        << session.screenText();
    EXPECT_EQ(session.rowHolding("import from disk"), 0) << session.screenText();
    EXPECT_EQ(session.rowHolding("valid selection"), 0) << session.screenText();
    session.send(std::string("q") + keys::ENTER);
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    session.send(std::string("q") + keys::ENTER);
    EXPECT_EQ(session.waitForExit(), 0);
}

TEST_F(ExchangeImportRun, AnExchangeFileReplacedWhileItsListIsShownIsListedAgainBeforeAnImport) {
    writeFileBytes(exchange(), plainEntry("Shown") + plainEntry("Also shown"));
    PtySession session(folder.dir);
    startImport(session);
    answer(session, "a", "B. Also shown");

    // Another program puts a file of other entries in its place.
    writeFileBytes(folder / "replacement", plainEntry("Replaced") + plainEntry("Also shown"));
    std::filesystem::rename(folder / "replacement", exchange());
    answer(session, "a", "Entry not imported: the exchange file has changed since it was listed.");
    answer(session, "", "A. Replaced");
    answer(session, "a", "Are you sure you want to change this pilot record?");
    answer(session, "y", "Wingman data imported...");
    answer(session, "", "Which wingman do you want to replace?");
    answer(session, "q", "Q. quit.");
    session.send(std::string("q") + keys::ENTER);
    EXPECT_EQ(session.waitForExit(), 0);

    PilotRecord pilot;
    WingmanTable wingmen;
    NoInterrupts noInterrupts;
    loadPilot(gameFolderAt(folder.dir), 0, pilot, wingmen, noInterrupts);
    EXPECT_EQ(nameText(wingmen[0].name), "Replaced");
}
