/*
 * Runs the editor on a fixed roster with typed answers, and compares the pilot's report with its
 * expected bytes, on disk and as printed. The path is the same each time: choice "c", a slot
 * number, then "d" with a file name or "p" with Enter. Tests that limit file sizes or give up root
 * work in a child process, so the test program keeps its rights. The printing tests start a print
 * server of their own and point the program at it before the session runs. One test calls the
 * report's text function directly for values the roster fixture lacks.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/failure.h"
#include "report/pilot_report.h"
#include "report/private_scheduler.h"
#include "support/child_process.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"
#include "support/working_directory.h"

using namespace varnok;

namespace {

// Runs what in a child process (as an unprivileged user when asked and the tests run as root, who
// may write anywhere) and gives its result, or -1 when the child could not run it.
int inChildProcess(bool unprivileged, const std::function<int()>& what) {
    const std::string said = inChild([&] {
        // The group goes first, because setuid gives up the right to change it. The early text is
        // not a number, so the caller gets -1.
        if (unprivileged && ::geteuid() == 0 && (::setgid(UNPRIVILEGED_ID) != 0 || ::setuid(UNPRIVILEGED_ID) != 0))
            return std::string("no user to run as");
        return std::to_string(what());
    });
    int result = -1;
    const auto [end, error] = std::from_chars(said.data(), said.data() + said.size(), result);
    // The whole text must be one number: words, as for a failure caught in the child, or digits
    // with something behind them give -1, which no case expects.
    return error == std::errc{} && end == said.data() + said.size() ? result : -1;
}

// Slot 2 of the fixture: a BG with a five-letter name, unsigned scores above 32767, a medal count
// of 12, and wingmen with an empty, an 11-letter and a two-letter name.
void putFixturePilot(std::string& roster) {
    // Slots count from 0 here and from 1 on screen, so this is the pilot chosen by typing "2".
    constexpr int slot = 1;
    setPilotName(roster, slot, "Hawke");
    setSquadronName(roster, slot, "Black Knights");
    setSlotByte(roster, slot, RANK_OFFSET, 11);
    // Read as a signed 16-bit number, 51234 would be printed as -14302 and the 40000 below as
    // -25536.
    setSlotWord(roster, slot, TOTAL_SCORE_OFFSET, 51234);
    setSlotWord(roster, slot, BEST_SCORE_OFFSET, 40000);
    // One word carries two figures: 1207 is reported as 12 campaigns and 7 missions.
    setSlotWord(roster, slot, MISSION_WORD_OFFSET, 1207);
    // The roster's byte 253 appears as 3 phoenixes in the report, so it must be converted when the
    // pilot is read.
    setSlotByte(roster, slot, PHOENIX_OFFSET, 253);
    constexpr std::uint8_t pilotMedals[] = {1, 12, 0, 3, 0, 0, 2, 9};
    for (int m = 0; m < 8; ++m)
        setSlotByte(roster, slot, MEDALS_OFFSET + m, pilotMedals[m]);

    struct Wingman {
        const char* name;
        std::uint8_t rank;
        std::uint8_t medals[8];
    };
    // The rank codes come out as CPT, WOC, COL and BG. The counts 255 and 100 test three digits,
    // once in the first column and once in the last.
    constexpr Wingman wingmen[] = {
        {"", 7, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"Maximiliano", 0, {255, 0, 1, 0, 0, 0, 0, 0}},
        {"Ng", 10, {1, 1, 1, 1, 1, 1, 1, 1}},
        {"Petrova", 11, {0, 0, 0, 0, 0, 0, 0, 100}},
    };
    for (int w = 0; w < 4; ++w) {
        setWingmanName(roster, slot, w, wingmen[w].name);
        setWingmanByte(roster, slot, w, WINGMAN_RANK_OFFSET, wingmen[w].rank);
        for (int m = 0; m < 8; ++m)
            setWingmanByte(roster, slot, w, WINGMAN_MEDALS_OFFSET + m, wingmen[w].medals[m]);
    }
}

// Slot 3: a 2LT whose name fills all 25 characters.
void putLongNamePilot(std::string& roster) {
    constexpr int slot = 2;
    setPilotName(roster, slot, "Konstantin Alexandrovitch");
    setSlotByte(roster, slot, RANK_OFFSET, 5);
    // Each medal gets its own index as its count, so two swapped columns would show in the row.
    for (int m = 0; m < 8; ++m)
        setSlotByte(roster, slot, MEDALS_OFFSET + m, static_cast<std::uint8_t>(m));
}

// On each person's row the first count starts in column 34, and four blanks follow a count
// whatever its length. Hawke's 12 therefore pushes his later counts one column to the right of the
// headings, and Maximiliano's 255 pushes his by two.
const std::string FIXTURE_REPORT = "Black Knights\r\n"
                                   "\r\n"
                                   "Total Score : 51234\r\n"
                                   "High Score : 40000\r\n"
                                   "7 missions\r\n"
                                   "12 campaigns\r\n"
                                   "3 phoenixes\r\n"
                                   "\r\n"
                                   "Medals\r\n"
                                   "                              CMOH  DFC   SS  BSV  ACV  ACM  PH   NDS\r\n"
                                   "BG  Hawke                        1    12    0    3    0    0    2    9\r\n"
                                   "CPT                              0    0    0    0    0    0    0    0\r\n"
                                   "WOC Maximiliano                  255    0    1    0    0    0    0    0\r\n"
                                   "COL Ng                           1    1    1    1    1    1    1    1\r\n"
                                   "BG  Petrova                      0    0    0    0    0    0    0    100\r\n";

// Four columns for the rank and 25 for the name leave exactly the four blanks before the first
// count, even when the name is full.
const std::string LONG_NAME_ROW = "2LT Konstantin Alexandrovitch    0    1    2    3    4    5    6    7\r\n";

// The session comes first because the working directory is set from its folder. Being destroyed in
// reverse order, the working directory goes before the folder does.
struct PilotReport : ::testing::Test {
    ScriptedSession session;
    // Typed relative paths are taken from where the editor was started: here, the game's folder.
    WorkingDirectory startedIn{session.folder.dir};
    // Kept in memory as well as written to disk, so tests can show that reporting leaves the
    // roster file unchanged.
    std::string roster = noiseRoster(61);
    void SetUp() override {
        putFixturePilot(roster);
        putLongNamePilot(roster);
        writeFileBytes(session.folder / "roster.dat", roster);
    }
};

// Each line keeps its CR LF, and text without one at the end is dropped: "a\r\nb" gives just
// "a\r\n". A count of 15 therefore also says that 15 lines were properly ended.
std::vector<std::string> reportLinesWithEnds(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start + 2));
    return lines;
}

}  // namespace

TEST_F(PilotReport, WritesTheFifteenLinesByteForByteAndLeavesTheRosterAlone) {
    // Both letter cases of the answer are used, and two pilots are reported in one run, so the
    // second report must not carry anything over from the first.
    session.type({"c", "2", "d", "hawke.txt", "c", "3", "D", "long.txt", "q"});
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(readFileBytes(session.folder / "hawke.txt"), FIXTURE_REPORT);
    const std::vector<std::string> longLines = reportLinesWithEnds(readFileBytes(session.folder / "long.txt"));
    ASSERT_EQ(longLines.size(), 15u);
    // Index 10 is the pilot's own row, after ten lines of squadron, totals and headings.
    EXPECT_EQ(longLines[10], LONG_NAME_ROW);
    EXPECT_EQ(readFileBytes(session.folder / "roster.dat"), roster);
}

TEST_F(PilotReport, ReplacesAnExistingFileAndTakesAnAbsolutePathAsTyped) {
    const std::filesystem::path target = session.folder / "old.txt";
    // The old file is longer than the report, so leftover "x" characters would show if it were
    // overwritten without being emptied.
    writeFileBytes(target, std::string(5000, 'x'));
    session.type({"c", "2", "d", target.string(), "q"});
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(readFileBytes(target), FIXTURE_REPORT);
}

TEST_F(PilotReport, APathWithCharactersBeyondAsciiNamesTheFileAsThePlayerTypedIt) {
    // The keyboard hands over code page 437 bytes: 0x82 is the e with an acute accent.
    session.type({"c", "2", "d", "rapport-\x82.txt", "q"});
    EXPECT_EQ(session.run(), 0);
    // The typed byte becomes the same letter in the file system's own encoding; passed on as it
    // is, 0x82 would name another file.
    EXPECT_EQ(readFileBytes(session.folder / "rapport-\u00e9.txt"), FIXTURE_REPORT);
}

TEST_F(PilotReport, AsksDiskOrPrinterAgainOnFixedRowsThenAsksForAPathUntilOneIsTyped) {
    // "x", " d" and the empty line are refused, then "d" is taken. An empty path is refused too
    // before "report.txt" is accepted.
    session.type({"c", "2", "x", " d", "", "d", "", "report.txt", "q"});
    EXPECT_EQ(session.run(), 0);
    // One snapshot is taken for each of the nine typed lines, so afterTyping(8) is the last, the
    // screen on which "q" was typed.
    ASSERT_EQ(session.terminal.snapshots.size(), 9u);

    const Screen& question = session.afterTyping(2);
    EXPECT_EQ(screenRows(question), (std::vector<std::string>{
                                        "",
                                        "",
                                        "Do you want to print this pilot's record to disk",
                                        "or to printer?",
                                        "-->",
                                    }));
    // The map has one letter for each character: L for the label colour and V for the value
    // colour, which marks the keys to press, the "d" of "disk" and the "p" of "printer".
    EXPECT_EQ(colourMap(question, 3), "LL LLL LLLL LL LLLLL LLLL LLLLLLL LLLLLL LL VLLL");
    EXPECT_EQ(colourMap(question, 4), "LL LL VLLLLLLL");
    EXPECT_EQ(coloursAt(question, 1, 5, 4), "LLLL");
    EXPECT_EQ(question.colour, VALUE_COLOUR);
    // The arrow takes three columns and a blank the fourth, so typing starts in column 5.
    EXPECT_EQ(question.column, 5);
    EXPECT_EQ(question.row, 5);

    // x, then a leading blank, then an empty line: each time the same two rows.
    for (std::size_t typed : {3u, 4u, 5u}) {
        // The question stays on rows 3 and 4, and the repeated request reuses rows 5 and 6 instead
        // of moving down with each wrong answer.
        const Screen& again = session.afterTyping(typed);
        EXPECT_EQ(rowText(again, 5), "Please type in either a 'P' or a 'D'") << typed;
        // The blanks behind the arrow show that the refused answer was wiped; otherwise the next
        // one would be typed over it.
        EXPECT_EQ(rowBytes(again, 6).substr(0, 23), "-->                    ") << typed;
        EXPECT_EQ(rowText(again, 7), "") << typed;
        EXPECT_EQ(coloursAt(again, 1, 5, 36), std::string(36, 'L')) << typed;
        EXPECT_EQ(coloursAt(again, 1, 6, 3), "LLL") << typed;
        EXPECT_EQ(again.colour, VALUE_COLOUR) << typed;
        EXPECT_EQ(again.column, 5) << typed;
        EXPECT_EQ(again.row, 6) << typed;
    }
    // Column 7 of "or to printer?" is the "p", which must keep its colour after wrong answers.
    EXPECT_EQ(coloursAt(session.afterTyping(4), 7, 4, 1), "V") << "the p hotkey";

    const std::vector<std::string> pathPrompt = {
        "",
        "",
        "Please type in a path and name for the output file.",
        "-->",
    };
    // The empty path brings the same prompt again; the typed path echoes in the label colour.
    for (std::size_t typed : {6u, 7u}) {
        // Comparing all rows shows that the screen was cleared for the path, with nothing left of
        // the disk or printer question.
        const Screen& prompt = session.afterTyping(typed);
        EXPECT_EQ(screenRows(prompt), pathPrompt) << typed;
        EXPECT_EQ(prompt.colour, LABEL_COLOUR) << typed;
        EXPECT_EQ(prompt.column, 5) << typed;
        EXPECT_EQ(prompt.row, 4) << typed;
    }
    EXPECT_EQ(rowText(session.afterTyping(8), 9),
              "C. Print out your pilot's record to disk or printer.");  // the main menu is back
    EXPECT_EQ(readFileBytes(session.folder / "report.txt"), FIXTURE_REPORT);
}

TEST_F(PilotReport, APathWhereNoFileCanBeOpenedIsToldAndAskedForAgain) {
    // Checked before the folders are set up: the last case depends on a user without root's rights
    // reaching the temporary folder.
    if (!unprivilegedUserReaches(std::filesystem::temp_directory_path().string()))
        GTEST_SKIP() << "an unprivileged user cannot reach the temporary folder on this machine";
    std::filesystem::permissions(session.folder.dir, std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    std::filesystem::create_directory(session.folder / "locked");
    // Owner and others may enter and list this folder but not write in it, so creating a file
    // there is denied.
    std::filesystem::permissions(session.folder / "locked",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                     std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    const struct {
        const char* path;
        std::string message;
        bool unprivileged;
    } cases[] = {
        {"no-such-folder/report.txt", "Report not written: no-such-folder/report.txt: No such file or directory.",
         false},
        {".", "Report not written: .: Is a directory.", false},
        {"locked/report.txt", "Report not written: locked/report.txt: Permission denied.", true},
    };
    for (const auto& c : cases) {
        const int status = inChildProcess(c.unprivileged, [&] {
            // Made in the child after any change of user, so its folder belongs to the user who
            // runs it. The relative paths in the cases still start from the fixture's folder,
            // which remains the working directory.
            ScriptedSession refused;
            writeFileBytes(refused.folder / "roster.dat", roster);
            // After the refused path, the empty line answers the message and the prompt returns;
            // then a path that works shows the editor can carry on.
            refused.type({"c", "2", "d", c.path, "", (refused.folder / "report.txt").string(), "q"});
            // The run must stand first in the chain, since the snapshots exist only after it.
            // Snapshot 4 follows the fourth typed line, the refused path, and snapshot 5 the Enter
            // after it.
            const bool told = refused.run() == 0 && rowText(refused.snapshot(4), 5) == c.message &&
                              rowText(refused.snapshot(5), 3) == "Please type in a path and name for the output file.";
            return told && std::filesystem::is_regular_file(refused.folder / "report.txt") ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << c.path;
    }
    // A refused path must leave nothing behind: neither the absent folder nor an empty file is
    // created.
    EXPECT_FALSE(std::filesystem::exists(session.folder / "no-such-folder"));
    EXPECT_FALSE(std::filesystem::exists(session.folder / "locked/report.txt"));
}

TEST_F(PilotReport, AFailureWhileTheReportIsWrittenStillStopsTheProgram) {
    // A file size limit makes the write fail as a full disk would.
    const int status = inChildProcess(false, [&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // The report is far longer than 100 bytes, so the file opens and the failure comes during
        // the write. That is what separates this stop from a path that is merely asked for again.
        const rlimit limit{.rlim_cur = 100, .rlim_max = 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        session.type({"c", "2", "d", "full.txt", "q"});
        return session.run();
    });
    // The system's error number becomes the exit status. It can be seen only because SIGXFSZ is
    // ignored; the signal would otherwise end the child before the program could react.
    EXPECT_EQ(status, EFBIG);
}

TEST(ReportText, PrintsTheBestScoreUnsignedAndWidensAGroupForEachMoreDigit) {
    PilotRecord pilot;
    storeName(pilot.squadronName, "S");
    storeName(pilot.name, "Ace");
    pilot.rank = "MAJ";
    // The largest 16-bit value, and 32768 below is the first that a signed word would show as
    // negative.
    pilot.bestScore = 65535;
    pilot.totalScore = 32768;
    pilot.phoenixes = 255;
    pilot.medals = {0, 0, 0, 0, 0, 0, 0, 0};
    // Medal counts are signed, unlike the scores, so a negative one must keep its minus sign.
    pilot.medals[6] = -5;
    WingmanTable wingmen;
    for (WingmanRecord& wingman : wingmen)
        wingman.rank = "WO1";
    const std::vector<std::string> lines = reportLinesWithEnds(reportText(pilot, wingmen));
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[2], "Total Score : 32768\r\n");
    EXPECT_EQ(lines[3], "High Score : 65535\r\n");
    // The record's number is printed as it stands; the conversion seen with the roster's 253 is no
    // part of the report's text.
    EXPECT_EQ(lines[6], "255 phoenixes\r\n");
    // "-5" starts where a single digit would and pushes the last count one column to the right.
    EXPECT_EQ(lines[10], "MAJ Ace                          0    0    0    0    0    0    -5    0\r\n");
    EXPECT_EQ(lines[14], "WO1                              0    0    0    0    0    0    0    0\r\n");
}

// Printing goes through the print server of the system; these tests give the program one of their own.
struct PrintedReport : PilotReport {
    // Declared before the environment, which takes its paths from it, and so destroyed after it.
    PrivateScheduler scheduler;
    // Empty until a test calls pointAtScheduler, so a server can be started first, or not at all.
    std::optional<PrintServerEnvironment> environment;
    void pointAtScheduler() { environment.emplace(scheduler.socketPath(), scheduler.folder / "client"); }
};

TEST_F(PrintedReport, WithNoPrintServerItSaysSoWaitsForEnterAndTheMainMenuReturns) {
    pointAtScheduler();  // nothing listens there
    // The first empty line answers the request to get the printer ready, the second the message
    // that no server answers. "q" then goes to the main menu.
    session.type({"c", "2", "p", "", "", "q"});
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.terminal.snapshots.size(), 6u);
    const Screen& ready = session.afterTyping(3);
    EXPECT_EQ(screenRows(ready), (std::vector<std::string>{
                                     "",
                                     "",
                                     "Please make sure your printer is on and that a new",
                                     "sheet of paper is started.",
                                     "Please hit <Enter> to continue...",
                                 }));
    EXPECT_EQ(coloursAt(ready, 1, 5, 33), std::string(33, 'L'));
    // The cursor waits on the row below the prompt, not behind it as at the arrow prompts.
    EXPECT_EQ(ready.row, 6);
    const Screen& noServer = session.afterTyping(4);
    EXPECT_EQ(screenRows(noServer), (std::vector<std::string>{
                                        "",
                                        "",
                                        "The record was not printed: no print server answers.",
                                        "Please make sure the print service (CUPS) is running.",
                                        "Please hit <Enter> to continue...",
                                    }));
    EXPECT_EQ(coloursAt(noServer, 1, 3, 52), std::string(52, 'L'));
    EXPECT_EQ(noServer.row, 6);
    // A missing server is no failure stop: after Enter the menu is back, and the run ends with
    // status 0.
    EXPECT_EQ(rowText(session.afterTyping(5), 3), "Welcome to the VARNOK Roster Editor(v2).  Please select a choice");
}

TEST_F(PrintedReport, SendsTheSameBytesAsTheDiskReportToTheDefaultPrinter) {
    if (!cupsdInstalled())
        GTEST_SKIP() << CUPSD_PATH << " is missing (Debian package cups)";
    ASSERT_TRUE(scheduler.start(defaultQueueConfig(scheduler.printedPath())));
    pointAtScheduler();
    // Printing and saving happen in one run, so both outputs come from the same roster and can be
    // compared byte for byte.
    session.type({"c", "2", "p", "", "c", "2", "d", "disk.txt", "q"});
    EXPECT_EQ(session.run(), 0);
    // The menu follows the fourth line directly, so a successful print shows no message that needs
    // another Enter.
    EXPECT_EQ(rowText(session.afterTyping(4), 3), "Welcome to the VARNOK Roster Editor(v2).  Please select a choice");
    // The server handles the job in its own process, possibly after the editor has ended, so the
    // output has to be waited for.
    const std::string printed = waitForFile(scheduler.printedPath());
    EXPECT_EQ(printed, readFileBytes(session.folder / "disk.txt")) << scheduler.errorLog();
    EXPECT_EQ(printed, FIXTURE_REPORT);
}

TEST_F(PrintedReport, WithoutADefaultPrinterItSaysSoAndNothingIsLost) {
    if (!cupsdInstalled())
        GTEST_SKIP() << CUPSD_PATH << " is missing (Debian package cups)";
    // An empty configuration gives a server that answers but has no printer queue, which must be
    // told apart from no server at all.
    ASSERT_TRUE(scheduler.start(""));
    pointAtScheduler();
    session.type({"c", "2", "p", "", "", "q"});
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.terminal.snapshots.size(), 6u);
    const Screen& noPrinter = session.afterTyping(4);
    EXPECT_EQ(rowText(noPrinter, 3), "The record was not printed: there is no default printer.");
    EXPECT_EQ(rowText(noPrinter, 4), "Please choose one, for example with: lpoptions -d <printer>");
    EXPECT_EQ(rowText(noPrinter, 5), "Please hit <Enter> to continue...");
    EXPECT_EQ(readFileBytes(session.folder / "roster.dat"), roster);
}

TEST_F(PrintedReport, APrinterThatRefusesTheJobStopsTheProgramWithTheWriteFailure) {
    if (!cupsdInstalled())
        GTEST_SKIP() << CUPSD_PATH << " is missing (Debian package cups)";
    // The false makes the queue refuse jobs: a default printer is found, but the job cannot be
    // handed over.
    ASSERT_TRUE(scheduler.start(defaultQueueConfig(scheduler.printedPath(), false)));
    pointAtScheduler();
    session.type({"c", "2", "p", "", "q"});
    // Unlike a missing server or printer, a refused job ends the run with the status of an
    // incomplete write. The typed "q" is not what ends it.
    EXPECT_EQ(session.run(), WRITE_INCOMPLETE);
    EXPECT_FALSE(session.terminal.finished);
    EXPECT_FALSE(std::filesystem::exists(scheduler.printedPath()));
}
