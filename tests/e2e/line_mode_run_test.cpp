// The real program driven through pipes: answers as lines in, screen dumps out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

#include "support/main_menu_rows.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

const std::string SEPARATOR(80, '-');

// 25 rows of a screen dump from its first rows; the rest are empty.
std::string dump(const std::vector<std::string>& rows) {
    std::string text;
    for (std::size_t row = 0; row < 25; ++row)
        text += (row < rows.size() ? rows[row] : "") + "\n";
    return text + SEPARATOR + "\n";
}

const std::string MAIN_MENU_DUMP = dump(MAIN_MENU_ROWS);

const std::string FAREWELL_DUMP = dump({"", "", "", "", "", "", "", "", "", "", "", "", "", "",
                                        "    Now exiting the VARNOK Roster Editor..."});

struct PipedRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the binary in folder with its standard input taken from the shell redirection given.
PipedRun runPiped(const TempFolder& folder, const std::string& input) {
    std::string command = "cd '" + folder.dir.string() + "' && " + input + " timeout 20 '" VARNOK_BINARY
                          "' >stdout.txt 2>stderr.txt";
    int waitStatus = std::system(command.c_str());
    PipedRun run;
    run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    run.out = readFileBytes(folder / "stdout.txt");
    run.err = readFileBytes(folder / "stderr.txt");
    return run;
}

struct LineModeRun : ::testing::Test {
    TempFolder folder;
    void SetUp() override { writeFileBytes(folder / "roster.dat", noiseRoster(3)); }
};

} // namespace

TEST_F(LineModeRun, QuitFromAPipeDumpsTheMenuAndTheFarewell) {
    PipedRun run = runPiped(folder, "printf 'Q\\n' |");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, MAIN_MENU_DUMP + FAREWELL_DUMP);
    EXPECT_EQ(run.err, "");
}

TEST_F(LineModeRun, InputThatEndsBeforeQuitIsReadFailure100) {
    PipedRun empty = runPiped(folder, "</dev/null");
    EXPECT_EQ(empty.status, 100);
    EXPECT_EQ(empty.out, MAIN_MENU_DUMP);
    EXPECT_EQ(empty.err, "Runtime error 100: keyboard input ended\n");

    PipedRun cut = runPiped(folder, "printf 'D\\n' |");
    EXPECT_EQ(cut.status, 100);
    EXPECT_TRUE(cut.out.starts_with(MAIN_MENU_DUMP));
    EXPECT_NE(cut.out.find("Please type in a valid entry."), std::string::npos);
    EXPECT_EQ(cut.err, "Runtime error 100: keyboard input ended\n");
}

TEST_F(LineModeRun, AClosedStandardInputIsTheEndOfInputAndTheRosterIsNeverReadAsKeys) {
    const std::string roster = readFileBytes(folder / "roster.dat");
    PipedRun closed = runPiped(folder, "<&-");
    EXPECT_EQ(closed.status, 100);
    EXPECT_EQ(closed.out, MAIN_MENU_DUMP);
    EXPECT_EQ(closed.err, "Runtime error 100: keyboard input ended\n");
    EXPECT_EQ(readFileBytes(folder / "roster.dat"), roster);
}
