// The editor started at a terminal where there is no roster: the one game folder found is opened,
// and the shell is told which and why before the screen and after the farewell; several or none
// leave the missing-roster screen as it was, and line mode never guesses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/pty_session.h"
#include "support/binary_run.h"
#include "support/store_home.h"

namespace fs = std::filesystem;

namespace {

// Checks when the editor may open a game folder that nobody named, using throwaway folders and a
// HOME set for each run so that the machine's own games play no part. Terminal runs go through
// PtySession, and their raw output is compared because the shell's line must stand outside the
// screen's own bytes. Line mode goes through runBinary, which keeps screen and errors apart. The
// expected texts are built from the paths the test has just made, so the folders must exist before
// the program starts.
std::vector<std::string> homeAt(const fs::path& home) { return {"HOME=" + home.string(), "XDG_CONFIG_HOME="}; }

// The line ends in \r\n because the terminal turns each newline written to it into a carriage
// return and a newline.
std::string editingLine(const fs::path& game, const std::string& place) {
    return "varnok-roster: editing " + game.string() + ", found through " + place +
           "; name another with varnok-roster DIR\r\n";
}

// Runs the editor in a terminal until its main menu, quits, and checks the shell was told line
// before the screen and again after the farewell.
void expectMainMenuOpened(const fs::path& start, const std::vector<std::string>& environment,
                          const std::vector<std::string>& arguments, const std::string& line) {
    PtySession session(start, {.environment = environment, .arguments = arguments});
    // A failed ASSERT leaves only this helper, so a caller that loops goes on to its next case.
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    session.send("q\r");
    EXPECT_EQ(session.waitForExit(), 0) << session.screenText();
    // Read after the exit, so that what is written behind the farewell is included.
    const std::string& output = session.output();
    EXPECT_TRUE(output.starts_with(line)) << output;
    EXPECT_TRUE(output.ends_with(line)) << output;
    // One copy of line could satisfy both checks above, so the farewell must begin before the last
    // copy does. If the farewell is missing, rfind gives npos, the largest value, and this fails
    // too.
    EXPECT_LT(output.rfind("Now exiting the VARNOK Roster Editor..."), output.size() - line.size());
}

}  // namespace

TEST(ChosenGameFolderRun, TheOneGameFolderFoundIsOpenedWhereverItWasInstalled) {
    for (const StoreInstall& install : storeInstalls()) {
        SCOPED_TRACE(install.name);
        // New folders for each install: with two installs in one home the program would find
        // several games and open none.
        TempFolder home;
        TempFolder elsewhere;
        TempFolder start;
        const fs::path game = install.make(home.dir, elsewhere.dir);
        expectMainMenuOpened(start.dir, homeAt(home.dir), {}, editingLine(game, install.place));
    }
}

TEST(ChosenGameFolderRun, AFolderGivenWithoutARosterOpensTheOneGameFolderTwoLevelsBelowIt) {
    TempFolder home;
    TempFolder start;
    makeGameFolder(home / "dos/games/VARNOK");
    // Counted from dos, games is level one, old is level two and this VARNOK is level three. A
    // search that went this deep would find two folders and open neither.
    makeGameFolder(home / "dos/games/old/VARNOK");  // three levels below
    expectMainMenuOpened(start.dir, homeAt(home.dir), {(home / "dos").string()},
                         editingLine(home / "dos/games/VARNOK", "below ~/dos"));
}

TEST(ChosenGameFolderRun, SeveralFoundLeaveTheMissingRosterScreenAndNameThemAfterIt) {
    TempFolder home;
    TempFolder elsewhere;
    TempFolder start;
    const std::vector<StoreInstall> installs = storeInstalls();
    // This relies on the order of storeInstalls(): the first two entries must be found in one home
    // and listed in this same order below.
    const fs::path dosbox = installs[0].make(home.dir, elsewhere.dir);
    const fs::path gog = installs[1].make(home.dir, elsewhere.dir);
    PtySession session(start.dir, {.environment = homeAt(home.dir)});
    ASSERT_TRUE(session.waitForText("Please hit <Enter> to exit...")) << session.screenText();
    // Three blank rows come first, as in the dump LineModeNeverGuesses expects, so the text stands
    // on row 4 counted from one.
    EXPECT_EQ(session.rowText(4), "Could not find roster.dat. Please make sure that");
    session.send(keys::ENTER);
    EXPECT_EQ(session.waitForExit(), 0) << session.screenText();
    // The program names its folder with symbolic links resolved, hence canonical. Each folder
    // found follows as a command ready to paste, with the path in single quotes.
    const std::string told = "varnok-roster: " + fs::canonical(start.dir).string() +
                             ": there is no roster.dat; name the game folder: varnok-roster DIR or varnok-roster -C "
                             "DIR\r\nvarnok-roster '" +
                             dosbox.string() + "'\r\nvarnok-roster '" + gog.string() + "'\r\n";
    EXPECT_TRUE(session.output().ends_with(told)) << session.output();
    EXPECT_EQ(session.output().find("editing"), std::string::npos);
}

TEST(ChosenGameFolderRun, LineModeNeverGuesses) {
    TempFolder home;
    TempFolder start;
    makeGameFolder(home / "dos/VARNOK");
    // The game can be reached both ways: through this mount when no folder is given, and one level
    // below dos when dos is given.
    writeDosboxConfig(home / ".dosbox/dosbox-0.74-3.conf", {"mount c ~/dos"});
    const std::string missing = dumpOf({"", "", "", "Could not find roster.dat. Please make sure that",
                                        "this program is in the VARNOK directory.", "Please hit <Enter> to exit..."});
    // The first list spells out its type because the loop deduces the element type from it; a bare
    // {} would give it nothing to deduce from.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {(home / "dos").string()}}) {
        SCOPED_TRACE(arguments.empty() ? "no folder" : "a folder");
        const BinaryRun run = runBinary(start.dir, "\n", arguments, homeAt(home.dir));
        EXPECT_EQ(run.status, 0);
        const std::vector<std::string> dumps = screenDumps(run.output);
        // This guards dumps[0] below, which must not be read from an empty vector.
        ASSERT_FALSE(dumps.empty());
        EXPECT_EQ(dumps[0], missing);
        EXPECT_EQ(run.errors.find("editing"), std::string::npos) << run.errors;
    }
}
