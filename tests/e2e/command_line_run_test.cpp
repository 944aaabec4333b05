// The real program's command line: help, version, refusals, and the game folder it works on.
#include <gtest/gtest.h>

#include <regex>

#include "report/pilot_report.h"
#include "roster/roster_file.h"
#include "screens/editor/editor_fixture.h"
#include "support/binary_run.h"

using namespace varnok;

namespace {

// Pins what the program answers to its command line, byte for byte, and then which folder an edit
// writes to. The first tests compare status, output and errors with texts built from HELP,
// USAGE_HINT and commandHint, so a changed option or command has to be changed here as well. The
// GameFolderRun tests start the program in one folder with the roster in another, feed it a
// scripted edit and compare the files left in both. A stray vnokwing.dat is the sign used
// throughout that the editor opened a folder it should have left alone.
const std::string HELP = "Usage: varnok-roster [OPTION]... [GAME_FOLDER]\n"
                         "  or:  varnok-roster [OPTION]... COMMAND [ARGUMENT]...\n"
                         "Edit the pilots in the roster of the VARNOK helicopter simulation, full-screen,\n"
                         "or with one of the commands below.\n"
                         "\n"
                         "GAME_FOLDER is the folder that holds roster.dat (the current folder by default).\n"
                         "The game files are there: roster.dat and its backup roster.dat.bak,\n"
                         "vnokwing.dat (made when missing) and varnok.dat (only its size is read).\n"
                         "A relative path typed for a report is taken from the current folder,\n"
                         "not from GAME_FOLDER. A folder named like a command is given as ./list\n"
                         "or with -C, which goes before the command (any command takes it).\n"
                         "\n"
                         "Options:\n"
                         "  -h, --help        show this help (or a command's help) and exit\n"
                         "  -V, --version     show the version and exit\n"
                         "  -C GAME_FOLDER    work on the roster in GAME_FOLDER\n"
                         "  --                end the options, so that GAME_FOLDER may begin with '-'\n"
                         "\n"
                         "Commands (slots are numbered 1 to 6):\n"
                         "  list                  the six slots, one line each\n"
                         "  show SLOT             a pilot's record, as the report writes it\n"
                         "  dump [SLOT]...        the pilots as JSON (all six by default)\n"
                         "  apply [--no-backup] [--dry-run] [FILE|-]\n"
                         "                        JSON in the form of dump back into the roster\n"
                         "  set [--no-backup] [--dry-run] SLOT... KEY=VALUE...\n"
                         "                        change fields of one or more pilots\n"
                         "  diff [OTHER | --backup N]\n"
                         "                        roster.dat against OTHER, field by field\n"
                         "  restore [--dry-run] [N]\n"
                         "                        put backup N (0, the newest) back into roster.dat\n"
                         "  backups               when each backup was made, what restoring it changes\n"
                         "  folders [-z]          the game folders of DOSBox and the stores, one a line\n"
                         "  keys                  every key of set and apply, with the values it takes\n"
                         "  schema                a JSON Schema of what dump writes\n"
                         "  help [COMMAND]        this help, or the help of COMMAND\n"
                         "A command that writes backs roster.dat up to roster.dat.bak first (the older\n"
                         "backups move on to roster.dat.bak.1 ... roster.dat.bak.9), and refuses when it\n"
                         "cannot, unless it is given --no-backup (restore always makes its backup).\n"
                         "\n"
                         "Exit status of the editor: 0 after the farewell screen, or when there is no\n"
                         "roster.dat to open; 2 for a wrong command line or a GAME_FOLDER that is not a\n"
                         "folder; N, the code of the input/output failure that stopped it (76 for two\n"
                         "files that could each be one game file, 100 for the end of the input or a\n"
                         "hang-up, 101 for a write that could not be completed); 130 after Ctrl-C; 143\n"
                         "after SIGTERM.\n"
                         "Exit status of a command: 0 when done; 1 when its input is refused (a key, a\n"
                         "value, the JSON, a slot given twice); 2 for a wrong command line; 3 when the\n"
                         "files said no (a roster, input or output that cannot be read or written, a\n"
                         "lock held too long, a backup that cannot be made or is missing); 130 after\n"
                         "SIGINT; 141, ended by SIGPIPE without a word, when the reader of its output has\n"
                         "gone; 143 after SIGTERM. diff ends with 0 when the rosters are the same, 1 when\n"
                         "they differ, 2 for any other trouble.\n"
                         "\n"
                         "See the manual page varnok-roster(1) for the whole story.\n";

// Ends the refusals that concern the program's own words. Once a command has been recognised, its
// refusals end with commandHint instead, and a folder that cannot be opened gets neither.
const std::string USAGE_HINT = "Usage: varnok-roster [-h] [-V] [-C GAME_FOLDER] [GAME_FOLDER | COMMAND ...]\n"
                               "Try 'varnok-roster --help' for more information.\n";

// The last lines of a command's usage error: its usage and where its help is.
std::string commandHint(const std::string& usage) {
    // The command is the first word of its usage: "show SLOT" gives "show". A usage without
    // arguments, such as "list", has no space, so find returns npos and substr takes the whole
    // string.
    const std::string name = usage.substr(0, usage.find(' '));
    return "Usage: varnok-roster " + usage + "\nTry 'varnok-roster " + name + " --help' for more information.\n";
}

// Edits slot 1's rank to CPT (code 7) and saves it, then quits.
const std::string EDIT_RANK_AND_QUIT = "A\n2\nR\n8\nE\nY\nQ\n";

// A folder with a roster in it, whose rank byte in slot 1 the rank edit changes.
struct GameFolderRun : ::testing::Test {
    // The working folder of the run. It starts empty, so a game file that turns up here was
    // written to the wrong place.
    TempFolder start;
    // Holds the roster and reaches the program only through its arguments.
    TempFolder game;
    std::string roster = editorRoster();
    void SetUp() override {
        // The rank starts at 2 so that the edit to 7 really changes the byte. The script types 8
        // for code 7, because the menu counts from one.
        setSlotByte(roster, EDITED_SLOT, RANK_OFFSET, 2);
        writeFileBytes(game / "roster.dat", roster);
    }
    // Gives the whole file expected after EDIT_RANK_AND_QUIT. Only the rank byte differs from the
    // roster written in SetUp, so comparing with it also shows that the edit left the other bytes
    // and the file's size alone.
    std::string rosterAfterRankEdit() const {
        std::string expected = roster;
        setSlotByte(expected, EDITED_SLOT, RANK_OFFSET, 7);
        return expected;
    }
};

// A run that only answers the command line: it takes no terminal and makes no game file.
struct AnsweringRun {
    // Must not be empty, since the loop over the cases names each one by its first argument.
    std::vector<std::string> arguments;
    int status;
    std::string output;
    // Compared whole, so a warning added to standard error fails a case even when status and
    // output are right.
    std::string errors;
};

}  // namespace

TEST(CommandLineRun, HelpVersionAndRefusalsAnswerWithoutStartingTheEditor) {
    // The cases also fix which rule wins. Help is given even after a folder that does not exist,
    // as in "somewhere -h". After "--" the word -h is a folder name, so "two" becomes the argument
    // too many. A folder given twice is refused before either is looked up, as neither "here" nor
    // "./there" exists. A bare unknown word is taken for a mistyped command and may get a
    // suggestion, while "./missing", or "list" after "--", can only be a folder and gets the
    // system's own error.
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
         .errors =
             "varnok-roster: unexpected argument 'somewhere' (a command takes its game folder from -C)\n" + USAGE_HINT},
        {.arguments = {"-C", "here", "./there"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: the game folder is given twice: -C here and ./there\n" + USAGE_HINT},
        {.arguments = {"show", "7"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: show: there is no slot 7 (slots are 1 to 6)\n" + commandHint("show SLOT")},
        {.arguments = {"show", "x"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: show: 'x' is not a slot number\n" + commandHint("show SLOT")},
        {.arguments = {"dump", "2", "0"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: dump: there is no slot 0 (slots are 1 to 6)\n" + commandHint("dump [SLOT]...")},
        {.arguments = {"restore", "ten"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: restore: 'ten' is not a backup number\n" + commandHint("restore [--dry-run] [N]")},
        {.arguments = {"diff", "--backup", "10"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: diff: there is no backup 10 (backups are 0 to 9)\n" +
                   commandHint("diff [OTHER | --backup N]")},
        {.arguments = {"-C"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: -C: no GAME_FOLDER given\n" + USAGE_HINT},
        {.arguments = {"show"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: show: no SLOT given\n" + commandHint("show SLOT")},
        {.arguments = {"diff", "other.dat", "--backup", "1"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: diff: OTHER and --backup both given: compare with one of them\n" +
                   commandHint("diff [OTHER | --backup N]")},
        {.arguments = {"diff", "--backup"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: diff: --backup: no N given\n" + commandHint("diff [OTHER | --backup N]")},
        {.arguments = {"set", "--no-backup"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: set: no SLOT and no KEY=VALUE given\n" +
                   commandHint("set [--no-backup] [--dry-run] SLOT... KEY=VALUE...")},
        {.arguments = {"set", "1", "2"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: set: no KEY=VALUE given\n" +
                   commandHint("set [--no-backup] [--dry-run] SLOT... KEY=VALUE...")},
        {.arguments = {"set", "1", "x", "rank=CPT"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: set: 'x' is not a slot number\n" +
                   commandHint("set [--no-backup] [--dry-run] SLOT... KEY=VALUE...")},
        {.arguments = {"list", "--bogus"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: list: invalid option '--bogus'\n" + commandHint("list")},
        {.arguments = {"list", "extra"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: list: unexpected argument 'extra'\n" + commandHint("list")},
        {.arguments = {"-C", ".", "list", "extra"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: list: unexpected argument 'extra'\n" + commandHint("list")},
        {.arguments = {"-C", ".", "restore", "1", "2"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: restore: unexpected argument '2'\n" + commandHint("restore [--dry-run] [N]")},
        {.arguments = {"lsit"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: 'lsit' is neither a command nor a folder; did you mean 'list'?\n" + USAGE_HINT},
        {.arguments = {"-C", ".", "stet"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: 'stet' is neither a command nor a folder; did you mean 'set'?\n" + USAGE_HINT},
        {.arguments = {"shw", "2"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: 'shw' is neither a command nor a folder; did you mean 'show'?\n" + USAGE_HINT},
        {.arguments = {"list", "-C", "."},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: list: -C goes before the command: varnok-roster -C GAME_FOLDER list\n" +
                   commandHint("list")},
        {.arguments = {"set", "2", "rank", "cpt"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: set: 'rank' is not a slot number; did you mean 'rank=cpt'?\n" +
                   commandHint("set [--no-backup] [--dry-run] SLOT... KEY=VALUE...")},
        {.arguments = {"missing"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: 'missing' is neither a command nor a folder\n" + USAGE_HINT},
        {.arguments = {"roster.dat"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: 'roster.dat' is neither a command nor a folder\n" + USAGE_HINT},
        {.arguments = {"help", "lsit"},
         .status = 2,
         .output = "",
         .errors =
             "varnok-roster: help: 'lsit' is not a command; did you mean 'list'?\n" + commandHint("help [COMMAND]")},
        {.arguments = {"./missing"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: cannot use game folder './missing': No such file or directory\n"},
        {.arguments = {"--", "list"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: cannot use game folder 'list': No such file or directory\n"},
        {.arguments = {"./odd\x1bname"},
         .status = 2,
         .output = "",
         .errors = "varnok-roster: cannot use game folder './odd\xe2\x86\x90name': No such file or directory\n"},
    };
    for (const AnsweringRun& expected : cases) {
        SCOPED_TRACE(expected.arguments.front());
        // A new folder for each case, so that a file made by one cannot fail the check of the
        // next.
        TempFolder folder;
        // The roster makes the folder one the editor could open. It also gives the "roster.dat"
        // case a name that exists but is a file, which is refused just like a missing one.
        writeFileBytes(folder / "roster.dat", noiseRoster(5));
        // If the editor did start, this Q would quit it from its main menu, and the case would
        // then fail on its output.
        BinaryRun run = runBinary(folder.dir, "Q\n", expected.arguments);
        EXPECT_EQ(run.status, expected.status);
        EXPECT_EQ(run.output, expected.output);
        // In the last case the escape byte in the folder's name comes back as the three bytes of
        // U+2190, a left arrow, so that a name cannot send control sequences to the terminal.
        EXPECT_EQ(run.errors, expected.errors);
        // The editor makes this file when it is missing, as the edits further down show, so its
        // absence means the editor never got as far as the game folder.
        EXPECT_FALSE(std::filesystem::exists(folder / "vnokwing.dat"));
    }
}

TEST(CommandLineRun, HelpAndVersionThatCannotBeWrittenEndWithTheFilesStatus) {
    TempFolder folder;
    // The prefix shows who reports the failure. Help for a command is reported under that
    // command's name, so "help set" complains as set and not as help.
    const struct {
        const char* words;
        const char* prefix;
    } cases[] = {{"-V", "varnok-roster: "},
                 {"--help", "varnok-roster: "},
                 {"list -h", "varnok-roster: list: "},
                 {"help set", "varnok-roster: set: "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        // The redirection closes standard output before the program starts, so its first write
        // fails with EBADF, the "Bad file descriptor" expected below.
        BinaryRun run = runBinaryRedirected(folder.dir, ">&-", c.words);
        // Status 3 is the one for files that cannot be read or written, as HELP lists it; the
        // words on the command line were right, so it is not 2.
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.errors, std::string(c.prefix) + "cannot write standard output: Bad file descriptor\n");
    }
}

TEST(CommandLineRun, EveryCommandHasItsOwnHelpInTheProgramsStyleAndHelpGivesTheSame) {
    TempFolder folder;
    for (const char* command : {"list", "show", "dump", "apply", "set", "diff", "restore", "folders", "help"}) {
        SCOPED_TRACE(command);
        BinaryRun run = runBinary(folder.dir, "", {command, "--help"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        // Only the beginning is compared, since the arguments after the command's name differ from
        // one command to the next.
        EXPECT_TRUE(run.output.starts_with(std::string("Usage: varnok-roster ") + command)) << run.output;
        EXPECT_NE(run.output.find("\nOptions:\n"), std::string::npos) << run.output;
        // The spacing is part of the check: it keeps the column where descriptions begin the same
        // in these help texts.
        EXPECT_NE(run.output.find("  -h, --help            show this help and exit\n"), std::string::npos);
        // Walks the text line by line: start is a line's first byte and end its newline, so end -
        // start is the length without the newline. For "ab\ncd\n" it measures 0 to 2 and 3 to 5,
        // then finds no newline from 6 and stops. Text after the last newline would not be
        // measured. The length is in bytes, which equals columns only while the help stays plain
        // ASCII.
        for (std::size_t start = 0, end; (end = run.output.find('\n', start)) != std::string::npos; start = end + 1)
            EXPECT_LE(end - start, 80u) << run.output.substr(start, end - start);
        BinaryRun help = runBinary(folder.dir, "", {"help", command});
        EXPECT_EQ(help.status, 0);
        // Compared with the output of --help and not with a second copy of the text, so the two
        // ways of asking cannot drift apart.
        EXPECT_EQ(help.output, run.output);
    }
    // Without a command's name, help gives the same general text as --help.
    EXPECT_EQ(runBinary(folder.dir, "", {"help"}).output, HELP);
    // A file name that begins a description keeps its case.
    EXPECT_NE(runBinary(folder.dir, "", {"diff", "-h"}).output.find("\nroster.dat against OTHER, field by field.\n"),
              std::string::npos);
    // One command's help is pinned in full as the pattern for the layout. Its description is the
    // summary from HELP with a capital and a full stop added: "change fields of one or more
    // pilots" becomes "Change fields of one or more pilots."
    EXPECT_EQ(runBinary(folder.dir, "", {"set", "-h"}).output,
              "Usage: varnok-roster set [--no-backup] [--dry-run] SLOT... KEY=VALUE...\n"
              "Change fields of one or more pilots.\n"
              "\n"
              "Arguments:\n"
              "  SLOT... KEY=VALUE...  the slots, 1 to 6, then the changes, such as rank=CPT\n"
              "\n"
              "Options:\n"
              "  --no-backup           write even when roster.dat.bak cannot be made\n"
              "  --dry-run             print what would change, as diff does, and write nothing\n"
              "  -h, --help            show this help and exit\n"
              "\n"
              "Each slot named gets the same changes; nothing is written unless all are taken.\n"
              "The keys and the values they take are listed by 'varnok-roster keys'. A number\n"
              "is decimal digits, with a - before them for a negative one; nothing else.\n"
              "With --dry-run, each field that would change is printed as diff prints it\n"
              "(slot 2 rank: \"1LT\" -> \"CPT\"), and nothing is written.\n");
}

TEST(CommandLineRun, VersionIsTheProgramNameAndItsVersion) {
    TempFolder folder;
    for (const char* option : {"-V", "--version"}) {
        BinaryRun run = runBinary(folder.dir, "", {option});
        EXPECT_EQ(run.status, 0);
        // regex_match has to match the whole output, so a second line or a missing newline fails.
        // The numbers themselves are left open, and a new version needs no change here.
        EXPECT_TRUE(std::regex_match(run.output, std::regex("varnok-roster [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << run.output;
        EXPECT_EQ(run.errors, "");
    }
}

TEST_F(GameFolderRun, TheEditSavesIntoTheGameFolderNamedFromTheStartingFolder) {
    // The path is worked out from start, where the program runs, so it leads to the game folder
    // only if the program resolves it from its working folder.
    BinaryRun run = runBinary(start.dir, EDIT_RANK_AND_QUIT, {std::filesystem::relative(game.dir, start.dir).string()});
    EXPECT_EQ(run.status, 0);
    // Slots are counted from one here, as in the 2 that the script types. The notice goes to
    // standard error, apart from the screens on standard output.
    EXPECT_EQ(run.errors, "varnok-roster: saved pilot \"Smith\" in slot 2; backup: roster.dat.bak\n");
    // The whole file is compared, so a byte changed outside the rank fails too.
    EXPECT_EQ(readFileBytes(game / "roster.dat"), rosterAfterRankEdit());
    // SetUp makes only roster.dat, so this empty file comes from the run, and it belongs beside
    // the roster.
    EXPECT_EQ(readFileBytes(game / "vnokwing.dat"), "");
    // The working folder must stay as it was: neither the file the editor makes nor the roster may
    // land there.
    EXPECT_FALSE(std::filesystem::exists(start / "vnokwing.dat"));
    EXPECT_FALSE(std::filesystem::exists(start / "roster.dat"));
}

TEST_F(GameFolderRun, TheFullScreenEditorTakesItsGameFolderFromC) {
    // With no command after it, -C only names the folder and the editor opens as usual. The
    // script, the notice and the saved bytes are therefore the same as for a folder given as an
    // argument.
    BinaryRun run = runBinary(start.dir, EDIT_RANK_AND_QUIT, {"-C", game.dir.string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "varnok-roster: saved pilot \"Smith\" in slot 2; backup: roster.dat.bak\n");
    EXPECT_EQ(readFileBytes(game / "roster.dat"), rosterAfterRankEdit());
    EXPECT_FALSE(std::filesystem::exists(start / "vnokwing.dat"));
}

TEST_F(GameFolderRun, AFolderThatLooksLikeAnOptionIsTakenAfterDoubleDash) {
    // Without the "--" below, this name would be refused as an invalid option, as the "-x" case in
    // the table above shows.
    std::filesystem::create_directory(start / "-x");
    // The folder gets the same starting roster as the game folder, so rosterAfterRankEdit holds
    // for it too.
    writeFileBytes(start / "-x" / "roster.dat", roster);
    BinaryRun run = runBinary(start.dir, EDIT_RANK_AND_QUIT, {"--", "-x"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "varnok-roster: saved pilot \"Smith\" in slot 2; backup: roster.dat.bak\n");
    EXPECT_EQ(readFileBytes(start / "-x" / "roster.dat"), rosterAfterRankEdit());
    EXPECT_TRUE(std::filesystem::exists(start / "-x" / "vnokwing.dat"));
    // The folder called -x lies inside start, so this tells a file made in the right folder from
    // one made a level too high.
    EXPECT_FALSE(std::filesystem::exists(start / "vnokwing.dat"));
}

TEST_F(GameFolderRun, AFolderWithoutARosterGetsTheEditorsOwnMessage) {
    // The folder exists and only its roster is missing, so this is not a wrong command line: the
    // editor starts, shows its screen and ends with 0. The single newline answers the <Enter> that
    // screen asks for.
    BinaryRun run = runBinary(start.dir, "\n", {start.dir.string()});
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> dumps = screenDumps(run.output);
    // This has to be an ASSERT, because dumps[0] is read next.
    ASSERT_FALSE(dumps.empty());
    EXPECT_EQ(dumps[0], dumpOf({"", "", "", "Could not find roster.dat. Please make sure that",
                                "this program is in the VARNOK directory.", "Please hit <Enter> to exit..."}));
    // Without a roster the editor must leave the folder untouched, so the file it otherwise makes
    // may not appear.
    EXPECT_FALSE(std::filesystem::exists(start / "vnokwing.dat"));
}

// Disabled until the report takes a relative path from the working directory rather than from the
// game folder; it passes with that change.
TEST_F(GameFolderRun, ARelativeReportPathIsTakenFromTheStartingFolder) {
    // After C, the 2 picks the slot and report.txt is the path typed for the report; Q then ends
    // the editor. The path is relative and the two folders differ, so where the file lands shows
    // which folder it was taken from.
    BinaryRun run = runBinary(start.dir, "C\n2\nD\nreport.txt\nQ\n", {game.dir.string()});
    EXPECT_EQ(run.status, 0);
    // The notice gives the full path, although only a file name was typed, so the user can see
    // where the report went.
    EXPECT_EQ(run.errors, "varnok-roster: wrote the record of pilot \"Smith\" in slot 2 to " +
                              (start / "report.txt").string() + "\n");
    PilotRecord pilot;
    WingmanTable wingmen;
    NoInterrupts noInterrupts;
    // The expected report is made from the roster on disk, which this script does not edit, by the
    // same loadPilot and reportText that the program's sources provide. The test therefore checks
    // where the report goes and that it is complete; a change to its wording needs no change here.
    loadPilot(gameFolderAt(game.dir), EDITED_SLOT, pilot, wingmen, noInterrupts);
    EXPECT_EQ(readFileBytes(start / "report.txt"), reportText(pilot, wingmen));
    // A report in the right place is not enough: there must be no second copy beside the roster.
    EXPECT_FALSE(std::filesystem::exists(game / "report.txt"));
}
