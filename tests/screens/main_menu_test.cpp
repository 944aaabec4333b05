/*
 * Runs the whole program from start to farewell, checking the main menu, its handling of wrong
 * answers and what happens at start-up when the data files are absent or restricted. Each test
 * prepares files in the session's folder, queues the typed lines and then calls run, whose result
 * is the exit status; snapshot(n) is the screen at the n-th wait for input, counted from 0. The
 * roster has to be a file that can be written, or the program shows a message and leaves after one
 * Enter. The exchange file is created when absent and otherwise left as it is.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "support/main_menu_rows.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

// A session whose folder already holds a usable roster, so that the program gets as far as the
// menu. The StartUp tests build their own folders instead.
struct MainMenu : ::testing::Test {
    ScriptedSession session;
    void SetUp() override { writeFileBytes(session.folder / "roster.dat", noiseRoster(7)); }
};

}  // namespace

TEST_F(MainMenu, ShowsItsEntriesWithRedHotkeysAndEndsWithTheFarewell) {
    session.type({"q"});
    EXPECT_EQ(session.run(), 0);
    const Screen& menu = session.snapshot(0);
    EXPECT_EQ(screenRows(menu), MAIN_MENU_ROWS);
    // Rows 7 to 10 are the three actions and the entry for leaving, each with its first letter
    // marked.
    for (int row = 7; row <= 10; ++row)
        EXPECT_EQ(coloursAt(menu, 1, row, 3), "VLL") << row;
    EXPECT_EQ(coloursAt(menu, 1, 3, 64), std::string(64, 'L'));
    EXPECT_EQ(menu.column, 5);
    EXPECT_EQ(menu.row, 11);

    // The final screen has a meaning only once the terminal was finished, so nothing below is
    // checked without it.
    ASSERT_TRUE(session.terminal.finished);
    const Screen& farewell = session.terminal.finalScreen;
    EXPECT_EQ(rowBytes(farewell, 15).substr(0, 43), "    Now exiting the VARNOK Roster Editor...");
    // The text starts in column 5, after four blanks, and is 39 characters long.
    EXPECT_EQ(coloursAt(farewell, 5, 15, 39), std::string(39, 'F'));
    EXPECT_EQ(screenRows(farewell).size(), 15u);
    EXPECT_EQ(farewell.column, 1);
    EXPECT_EQ(farewell.row, 17);
}

// Four refusals and then "Quit", which is taken by its first letter: five waits for input, hence
// five snapshots. "1" is refused too, as entries are chosen by letter only.
TEST_F(MainMenu, WrongAnswersGetTheRedMessageOnRow11AndTheArrowOnRow12) {
    session.type({"D", "", " x", "1", "Quit"});
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.terminal.snapshots.size(), 5u);
    const Screen& second = session.snapshot(1);
    EXPECT_EQ(rowText(second, 11), "Please type in a valid entry.");
    // The blanks after the arrow wipe an earlier answer, which stood on this same row.
    EXPECT_EQ(rowBytes(second, 12).substr(0, 20), "-->                 ");
    EXPECT_EQ(coloursAt(second, 1, 11, 29), std::string(29, 'V'));
    EXPECT_EQ(coloursAt(second, 1, 12, 3), "VVV");
    EXPECT_EQ(second.column, 5);
    EXPECT_EQ(second.row, 12);
    // The later answers are typed on row 12 and overwritten by the padded arrow each time.
    const Screen& last = session.snapshot(4);
    EXPECT_EQ(rowText(last, 12), "-->");
    // Refusals do not pile up downwards: after four of them row 13 is still blank.
    EXPECT_EQ(rowText(last, 13), "");
    EXPECT_EQ(last.column, 5);
    EXPECT_EQ(last.row, 12);
}

TEST_F(MainMenu, EveryActionReturnsToTheMenuAndTheExchangeFileIsMadeSureOfEachTime) {
    session.type({"a", "2", "q", "q"});
    // Makes sure that the file is absent at the start; remove only returns false if there is none.
    // The empty file found after the run was therefore made by the program.
    std::filesystem::remove(session.folder / "vnokwing.dat");
    EXPECT_EQ(session.run(), 0);
    EXPECT_TRUE(std::filesystem::exists(session.folder / "vnokwing.dat"));
    EXPECT_EQ(std::filesystem::file_size(session.folder / "vnokwing.dat"), 0u);
}

TEST(StartUp, WithoutARosterItSaysSoWaitsForEnterAndSaysFarewell) {
    ScriptedSession session;
    // A single Enter is all the input there is, so the run must end without showing the menu.
    session.type({""});
    EXPECT_EQ(session.run(), 0);
    const Screen& message = session.snapshot(0);
    const std::vector<std::string> expected = {
        "",
        "",
        "",
        "Could not find roster.dat. Please make sure that",
        "this program is in the VARNOK directory.",
        "Please hit <Enter> to exit...",
    };
    EXPECT_EQ(screenRows(message), expected);
    EXPECT_EQ(message.row, 7);
    // The start-up stops at the roster, before an exchange file is created in what may be the
    // wrong folder.
    EXPECT_FALSE(std::filesystem::exists(session.folder / "vnokwing.dat"));
    EXPECT_EQ(rowText(session.terminal.finalScreen, 15), "    Now exiting the VARNOK Roster Editor...");
}

namespace {

// Runs the session as an unprivileged user when the tests run as root, who may write any file.
// Returns whether the refusal message was shown and the run ended with status 0.
bool refusesReadOnlyRoster(ScriptedSession& session) {
    // The session has to run before its first snapshot can be read; && keeps that order and skips
    // the snapshot if the status is not 0.
    auto refused = [&] {
        return session.run() == 0 &&
               rowText(session.snapshot(0), 4) == "Could not find roster.dat. Please make sure that";
    };
    // Without root rights the permission bits already apply to this process, so no child is
    // needed.
    if (::geteuid() != 0)
        return refused();
    // The rights are given up in a child, since the test process could not take them back for the
    // tests that follow. The child works on its own copy of the session, so only its exit status
    // tells the parent the result.
    pid_t child = ::fork();
    if (child == 0) {
        // The group goes first: once the user is changed, the process may no longer change its
        // group. If either call fails, refused is not run and the child reports failure.
        bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0 && refused();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit status and counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(StartUp, AReadOnlyRosterIsRefusedToo) {
    ScriptedSession session;
    writeFileBytes(session.folder / "roster.dat", noiseRoster(1));
    namespace fs = std::filesystem;
    // The execute bits let the unprivileged child pass through the folder to reach the roster;
    // without them the file could not be reached at all, and the test would not be about writing.
    fs::permissions(session.folder.dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    // Readable by everyone and writable by no one, so the refusal can only come from the missing
    // right to write.
    fs::permissions(session.folder / "roster.dat",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    session.type({"anything"});
    EXPECT_TRUE(refusesReadOnlyRoster(session));
}

// The name exists but is a directory, so a check for existence alone would not be enough.
TEST(StartUp, AFolderInPlaceOfTheRosterIsRefused) {
    ScriptedSession session;
    std::filesystem::create_directory(session.folder / "roster.dat");
    session.type({""});
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(rowText(session.snapshot(0), 4), "Could not find roster.dat. Please make sure that");
}

TEST(StartUp, AnExistingExchangeFileIsNeverTruncated) {
    ScriptedSession session;
    writeFileBytes(session.folder / "roster.dat", noiseRoster(1));
    writeFileBytes(session.folder / "vnokwing.dat", "entry\r\n");
    // Takes away reading and writing as well: the program still has to start and end normally with
    // an exchange file that it cannot open.
    std::filesystem::permissions(session.folder / "vnokwing.dat", std::filesystem::perms::none);
    session.type({"q"});
    EXPECT_EQ(session.run(), 0);
    // Gives the owner the right to read again, as the check below needs it when the tests do not
    // run as root.
    std::filesystem::permissions(session.folder / "vnokwing.dat", std::filesystem::perms::owner_read);
    EXPECT_EQ(readFileBytes(session.folder / "vnokwing.dat"), "entry\r\n");
}

// "x" is refused, and when the menu asks again no line is left. That ends the run with status 100
// instead of a farewell with 0, which is why the other scripts go on to a proper exit.
TEST(StartUp, KeyboardInputEndingIsTheReadFailure) {
    ScriptedSession session;
    writeFileBytes(session.folder / "roster.dat", noiseRoster(1));
    session.type({"x"});
    EXPECT_EQ(session.run(), 100);
}
