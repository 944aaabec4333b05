// A command run where there is no roster: it never guesses where a script meant it to write, ends
// with status 3, and names the game folders found as the same command on each, ready to paste.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/binary_run.h"
#include "support/store_home.h"

namespace fs = std::filesystem;

namespace {

// The empty XDG_CONFIG_HOME overrides a value set on the machine that runs the test, which could
// otherwise lead the search out of home.
std::vector<std::string> homeAt(const fs::path& home) { return {"HOME=" + home.string(), "XDG_CONFIG_HOME="}; }

// The expected path has its symbolic links resolved. The folder must exist, because fs::canonical
// throws for a path that does not.
std::string missingLine(const std::string& command, const fs::path& folder, const std::string& found) {
    return "varnok-roster: " + command + ": there is no roster.dat in " + fs::canonical(folder).string() + found + "\n";
}

const std::string FOLDERS_FOUND = "; game folders found:";

// The lines after the first, each a command to paste, without the blanks they are indented by.
std::vector<std::string> pastedLines(const std::string& errors) {
    std::vector<std::string> lines;
    // Starting after the first newline skips the message line. With no newline at all, npos + 1
    // wraps to 0, the search inside the loop finds nothing either, and the list stays empty.
    for (std::size_t start = errors.find('\n') + 1, end; (end = errors.find('\n', start)) != std::string::npos;
         start = end + 1) {
        EXPECT_EQ(errors.substr(start, 2), "  ") << errors;
        lines.push_back(errors.substr(start + 2, end - start - 2));
    }
    return lines;
}

// Runs line in folder as a player's shell would, varnok-roster being the built program.
BinaryRun pasted(const fs::path& folder, const std::string& line) {
    // The shell function takes the name each printed line begins with, and "$@" hands the words on
    // unsplit, so what reaches the program depends on the line's own quoting.
    return runBashLine(folder, "varnok-roster() { \"$VARNOK\" \"$@\"; }\n" + line);
}

}  // namespace

TEST(MissingRosterRun, ACommandWithoutARosterNamesTheGameFoldersFoundAsTheSameCommandThere) {
    struct Case {
        std::vector<std::string> words;
        std::string typed;
    };
    // The words are what the program receives, typed is how it must print them back. None of these
    // needs quotes; the next test has words that do.
    const Case cases[] = {{{"list"}, "list"}, {{"set", "2", "rank=CPT"}, "set 2 rank=CPT"}, {{"restore"}, "restore"}};
    const std::vector<StoreInstall> installs = storeInstalls();
    for (std::size_t games = 0; games <= 2; ++games)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed + ", " + std::to_string(games) + " game folders");
            // The folders are made anew inside the loop, so a case with no games cannot find those
            // of the case before.
            TempFolder home;
            TempFolder elsewhere;
            TempFolder start;
            std::vector<fs::path> found;
            for (std::size_t game = 0; game < games; ++game)
                found.push_back(installs[game].make(home.dir, elsewhere.dir));
            const BinaryRun run = runBinary(start.dir, "", c.words, homeAt(home.dir));
            EXPECT_EQ(run.status, 3);
            EXPECT_EQ(run.output, "");
            std::string told =
                missingLine(c.words.front(), start.dir,
                            games == 0 ? "; no game folders found; name one with -C GAME_FOLDER" : FOLDERS_FOUND);
            // The folders are expected in the order of storeInstalls(), each in single quotes,
            // with the command's own words after it.
            for (const fs::path& game : found)
                told += "  varnok-roster -C '" + game.string() + "' " + c.typed + "\n";
            EXPECT_EQ(run.errors, told);
            // Without games the message is a single line, so pastedLines gives an empty list and
            // back() would have no element to return.
            if (games == 0)
                continue;
            // Pasted, the line runs the command on that folder.
            TempFolder shell;
            // The line is run from yet another folder, so it works only if its path does not
            // depend on where the first command started. The last line is taken, which with two
            // games is the second folder's.
            const BinaryRun again = pasted(shell.dir, pastedLines(run.errors).back());
            if (c.words.front() == "list") {
                EXPECT_EQ(again.status, 0) << again.errors;
                EXPECT_EQ(again.output, runBinary(found.back(), "", {"list"}).output);
            } else if (c.words.front() == "set") {
                EXPECT_EQ(again.status, 0) << again.errors;
                // This one line is the whole output of diff, so the pasted set reached the right
                // folder and changed nothing else that diff reports.
                EXPECT_EQ(runBinary(found.back(), "", {"diff"}).output, "slot 2 rank: \"WOC\" -> \"CPT\"\n");
            } else {
                // A missing backup ends with 3, just as a missing roster does, so the status
                // cannot tell them apart and the message has to.
                EXPECT_EQ(again.status, 3);
                // Run on that folder, restore finds no backup there.
                EXPECT_TRUE(again.errors.starts_with("varnok-roster: restore: " + found.back().string() + "/"))
                    << again.errors;
                EXPECT_NE(again.errors.find(".bak: there is no such backup"), std::string::npos) << again.errors;
            }
        }
}

TEST(MissingRosterRun, TheLinesNameOddFoldersAndKeepTheWordsAsTyped) {
    // A relative HOME is taken from the folder the command starts in, which gives a folder that
    // begins with a dash.
    TempFolder start;
    // The mount leads from ~ to -Cx/games, where both game folders below are made.
    writeDosboxConfig(start / "-Cx/.dosbox/dosbox-0.74.conf", {"mount c ~/games"});
    makeGameFolder(start / "-Cx/games/C's VARNOK");
    makeGameFolder(start / "-Cx/games/G1");
    const std::vector<std::string> words = {"set", "--no-backup", "--", "2", "name=O'Neil $HOME"};
    const BinaryRun run = runBinary(start.dir, "", words, {"HOME=-Cx", "XDG_CONFIG_HOME="});
    EXPECT_EQ(run.status, 3);
    // The name has an apostrophe and a dollar sign, so it must come back quoted: the quote is
    // closed, an escaped apostrophe added, and the quote opened again. The plain words stay bare.
    const std::string typed = " set --no-backup -- 2 'name=O'\\''Neil $HOME'\n";
    // The leading ./ keeps a path that begins with -Cx from looking like an option.
    EXPECT_EQ(run.errors, missingLine("set", start.dir, FOLDERS_FOUND) +
                              "  varnok-roster -C './-Cx/games/C'\\''s VARNOK'" + typed +
                              "  varnok-roster -C './-Cx/games/G1'" + typed);
    for (const std::string& line : pastedLines(run.errors)) {
        SCOPED_TRACE(line);
        // These paths are relative, so the lines are pasted in the folder where the first command
        // ran.
        const BinaryRun again = pasted(start.dir, line);
        EXPECT_EQ(again.status, 0) << again.errors;
    }
    for (const char* game : {"C's VARNOK", "G1"}) {
        const BinaryRun list = runBinary(start / "-Cx/games" / game, "", {"list"});
        // The name holds $HOME letter for letter, so the shell did not expand it. The list is cut
        // before slot 3, as only the first two slots matter here.
        EXPECT_EQ(list.output.substr(0, list.output.find("3  ")), "1  \n2  O'Neil $HOME\n");
        // No backup appears because --no-backup was carried over into the pasted line.
        EXPECT_FALSE(fs::exists(start / "-Cx/games" / game / "roster.dat.bak"));
    }
}

TEST(MissingRosterRun, ACommandGivenAFolderWithoutARosterNamesTheGameFoldersBelowIt) {
    TempFolder home;
    TempFolder elsewhere;
    TempFolder start;
    // This game folder lies in home and is absent from the expected message: with -C the search
    // stays below the folder named.
    storeInstalls().front().make(home.dir, elsewhere.dir);
    makeGameFolder(start / "dos/A");
    makeGameFolder(start / "dos/B/VARNOK");
    const BinaryRun run = runBinary(start.dir, "", {"-C", "dos", "show", "2"}, homeAt(home.dir));
    EXPECT_EQ(run.status, 3);
    // The typed -C dos is replaced by each folder found, not repeated beside it, and the paths are
    // absolute although dos was given as a relative one.
    EXPECT_EQ(run.errors, missingLine("show", start / "dos", FOLDERS_FOUND) + "  varnok-roster -C '" +
                              (start / "dos/A").string() + "' show 2\n  varnok-roster -C '" +
                              (start / "dos/B/VARNOK").string() + "' show 2\n");
}
