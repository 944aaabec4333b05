// The real program's command line: help, version, refusals, and the game folder it works on.
#include <gtest/gtest.h>

#include <regex>

#include "report/pilot_report.h"
#include "roster/roster_file.h"
#include "screens/editor/editor_fixture.h"
#include "support/binary_run.h"

using namespace varnok;

namespace {

const std::string HELP =
    "Usage: varnok-roster [OPTION]... [GAME_FOLDER]\n"
    "  or:  varnok-roster [OPTION]... COMMAND [ARGUMENT]...\n"
    "Edit the pilots in the roster of the VARNOK helicopter simulation, full-screen,\n"
    "or with one of the commands below.\n"
    "\n"
    "GAME_FOLDER is the folder that holds roster.dat (the current folder by default).\n"
    "The game files are there: roster.dat and its backup roster.dat.bak,\n"
    "vnokwing.dat (made when missing) and varnok.dat (only its size is read).\n"
    "A relative path typed for a report is taken from the current folder,\n"
    "not from GAME_FOLDER.\n"
    "\n"
    "Options:\n"
    "  -h, --help        show this help (or a command's help) and exit\n"
    "  -V, --version     show the version and exit\n"
    "  -C GAME_FOLDER    work on the roster in GAME_FOLDER\n"
    "  --                end the options, so that GAME_FOLDER may begin with '-'\n"
    "\n"
    "Commands (slots are numbered 1 to 6):\n"
    "  list                      the six slots, one line each\n"
    "  show SLOT                 a pilot's record, as the report writes it\n"
    "  dump [SLOT]...            the pilots as JSON (all six by default)\n"
    "  apply [FILE|-]            JSON in the form of dump back into the roster\n"
    "  set SLOT... KEY=VALUE...  change fields of one or more pilots\n"
    "  diff [OTHER]              field by field, roster.dat against OTHER\n"
    "                            (roster.dat.bak by default; --backup N for backup N)\n"
    "  restore [N]               put backup N back into roster.dat (0, the newest,\n"
    "                            by default); a second restore undoes the first\n"
    "A command that writes backs roster.dat up to roster.dat.bak first (the older\n"
    "backups move on to roster.dat.bak.1 ... roster.dat.bak.9), and refuses when it\n"
    "cannot, unless it is given --no-backup (restore always makes its backup).\n"
    "\n"
    "Exit status: 0 after the farewell screen, or when there is no roster.dat to\n"
    "open; 2 for a wrong command line or a GAME_FOLDER that is not a folder; 130\n"
    "after Ctrl-C; 143 after SIGTERM; otherwise the code of the input/output failure\n"
    "that stopped the editor (100 for the end of the input or a hang-up).\n"
    "A command ends with 0 when done and 1 when its input is refused or the roster\n"
    "stays locked; diff ends with 0 when the rosters are the same and 1 when they\n"
    "differ.\n"
    "\n"
    "See the manual page varnok-roster(1) for the whole story.\n";

const std::string USAGE_HINT =
    "Usage: varnok-roster [-h] [-V] [-C GAME_FOLDER] [GAME_FOLDER | COMMAND ...]\n"
    "Try 'varnok-roster --help' for more information.\n";

// Edits slot 1's rank to CPT (code 7) and saves it, then quits.
const std::string EDIT_RANK_AND_QUIT = "A\n2\nR\n8\nE\nY\nQ\n";

// A folder with a roster in it, whose rank byte in slot 1 the rank edit changes.
struct GameFolderRun : ::testing::Test {
    TempFolder start;
    TempFolder game;
    std::string roster = editorRoster();
    void SetUp() override {
        setSlotByte(roster, EDITED_SLOT, RANK_OFFSET, 2);
        writeFileBytes(game / "roster.dat", roster);
    }
    std::string rosterAfterRankEdit() const {
        std::string expected = roster;
        setSlotByte(expected, EDITED_SLOT, RANK_OFFSET, 7);
        return expected;
    }
};

// A run that only answers the command line: it takes no terminal and makes no game file.
struct AnsweringRun {
    std::vector<std::string> arguments;
    int status;
    std::string output;
    std::string errors;
};

} // namespace

TEST(CommandLineRun, HelpVersionAndRefusalsAnswerWithoutStartingTheEditor) {
    const AnsweringRun cases[] = {
        {.arguments = {"--help"}, .status = 0, .output = HELP, .errors = ""},
        {.arguments = {"-h"}, .status = 0, .output = HELP, .errors = ""},
        {.arguments = {"somewhere", "-h"}, .status = 0, .output = HELP, .errors = ""},
        {.arguments = {"-x"}, .status = 2, .output = "", .errors = "varnok-roster: invalid option '-x'\n" + USAGE_HINT},
        {.arguments = {"--frobnicate"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: invalid option '--frobnicate'\n" + USAGE_HINT},
        {.arguments = {"--help=all"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: invalid option '--help=all'\n" + USAGE_HINT},
        {.arguments = {"one", "two"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: unexpected argument 'two'\n" + USAGE_HINT},
        {.arguments = {"--", "-h", "two"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: unexpected argument 'two'\n" + USAGE_HINT},
        {.arguments = {"somewhere", "list"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: unexpected argument 'somewhere' (a command takes its game folder from -C)\n" +
                   USAGE_HINT},
        {.arguments = {"-C", "here", "there"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: the game folder is given twice: -C here and there\n" + USAGE_HINT},
        {.arguments = {"show", "7"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: show: SLOT: Value 7 not in range 1 to 6\n" + USAGE_HINT},
        {.arguments = {"set", "1", "2"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: set: no KEY=VALUE given\n" + USAGE_HINT},
        {.arguments = {"list", "--bogus"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: invalid option '--bogus'\n" + USAGE_HINT},
        {.arguments = {"missing"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: cannot use game folder 'missing': No such file or directory\n"},
        {.arguments = {"roster.dat"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: cannot use game folder 'roster.dat': Not a directory\n"},
        {.arguments = {"odd\x1bname"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: cannot use game folder 'odd\xe2\x86\x90name': No such file or directory\n"},
    };
    for (const AnsweringRun& expected : cases) {
        SCOPED_TRACE(expected.arguments.front());
        TempFolder folder;
        writeFileBytes(folder / "roster.dat", noiseRoster(5));
        BinaryRun run = runBinary(folder.dir, "Q\n", expected.arguments);
        EXPECT_EQ(run.status, expected.status);
        EXPECT_EQ(run.output, expected.output);
        EXPECT_EQ(run.errors, expected.errors);
        EXPECT_FALSE(std::filesystem::exists(folder / "vnokwing.dat"));
    }
}

TEST(CommandLineRun, HelpAndVersionThatCannotBeWrittenEndAsAFailedWrite) {
    TempFolder folder;
    for (const char* option : {"-V", "--help", "list -h"}) {
        SCOPED_TRACE(option);
        BinaryRun run = runBinaryRedirected(folder.dir, ">&-", option);
        EXPECT_EQ(run.status, 9);
        EXPECT_EQ(run.errors, "Runtime error 9: cannot write standard output (Bad file descriptor)\n");
    }
}

TEST(CommandLineRun, EveryCommandHasItsOwnHelp) {
    TempFolder folder;
    for (const char* command : {"list", "show", "dump", "apply", "set", "diff", "restore"}) {
        SCOPED_TRACE(command);
        BinaryRun run = runBinary(folder.dir, "", {command, "--help"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        EXPECT_NE(run.output.find(std::string("Usage: ") + command), std::string::npos) << run.output;
    }
}

TEST(CommandLineRun, VersionIsTheProgramNameAndItsVersion) {
    TempFolder folder;
    for (const char* option : {"-V", "--version"}) {
        BinaryRun run = runBinary(folder.dir, "", {option});
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(std::regex_match(run.output, std::regex("varnok-roster [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << run.output;
        EXPECT_EQ(run.errors, "");
    }
}

TEST_F(GameFolderRun, TheEditSavesIntoTheGameFolderNamedFromTheStartingFolder) {
    BinaryRun run = runBinary(start.dir, EDIT_RANK_AND_QUIT,
                              {std::filesystem::relative(game.dir, start.dir).string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(readFileBytes(game / "roster.dat"), rosterAfterRankEdit());
    EXPECT_EQ(readFileBytes(game / "vnokwing.dat"), "");
    EXPECT_FALSE(std::filesystem::exists(start / "vnokwing.dat"));
    EXPECT_FALSE(std::filesystem::exists(start / "roster.dat"));
}

TEST_F(GameFolderRun, TheFullScreenEditorTakesItsGameFolderFromC) {
    BinaryRun run = runBinary(start.dir, EDIT_RANK_AND_QUIT, {"-C", game.dir.string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(readFileBytes(game / "roster.dat"), rosterAfterRankEdit());
    EXPECT_FALSE(std::filesystem::exists(start / "vnokwing.dat"));
}

TEST_F(GameFolderRun, AFolderThatLooksLikeAnOptionIsTakenAfterDoubleDash) {
    std::filesystem::create_directory(start / "-x");
    writeFileBytes(start / "-x" / "roster.dat", roster);
    BinaryRun run = runBinary(start.dir, EDIT_RANK_AND_QUIT, {"--", "-x"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(readFileBytes(start / "-x" / "roster.dat"), rosterAfterRankEdit());
    EXPECT_TRUE(std::filesystem::exists(start / "-x" / "vnokwing.dat"));
    EXPECT_FALSE(std::filesystem::exists(start / "vnokwing.dat"));
}

TEST_F(GameFolderRun, AFolderWithoutARosterGetsTheEditorsOwnMessage) {
    BinaryRun run = runBinary(start.dir, "\n", {start.dir.string()});
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> dumps = screenDumps(run.output);
    ASSERT_FALSE(dumps.empty());
    EXPECT_EQ(dumps[0], dumpOf({"", "", "", "Could not find roster.dat. Please make sure that",
                                "this program is in the VARNOK directory.", "Please hit <Enter> to exit..."}));
    EXPECT_FALSE(std::filesystem::exists(start / "vnokwing.dat"));
}

// Disabled until the report takes a relative path from the working directory rather than from the
// game folder; it passes with that change.
TEST_F(GameFolderRun, ARelativeReportPathIsTakenFromTheStartingFolder) {
    BinaryRun run = runBinary(start.dir, "C\n2\nD\nreport.txt\nQ\n", {game.dir.string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    PilotRecord pilot;
    WingmanTable wingmen;
    NoInterrupts noInterrupts;
    loadPilot(gameFolderAt(game.dir), EDITED_SLOT, pilot, wingmen, noInterrupts);
    EXPECT_EQ(readFileBytes(start / "report.txt"), reportText(pilot, wingmen));
    EXPECT_FALSE(std::filesystem::exists(game / "report.txt"));
}
