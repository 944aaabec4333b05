// The folders command: the game folders that the player's DOSBox mounts, found from its
// configuration files in a home made by the test; what it reads, traced by strace.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "e2e/latin1_locale.h"
#include "e2e/pty_session.h"
#include "support/binary_run.h"
#include "support/child_process.h"
#include "support/dosbox_home.h"
#include "support/scripted_session.h"

namespace fs = std::filesystem;

namespace {

// The program's environment for a player whose home is home and who sets no XDG_CONFIG_HOME.
std::vector<std::string> homeAt(const fs::path& home) { return {"HOME=" + home.string(), "XDG_CONFIG_HOME="}; }

// What one run of folders opened, from strace's trace of its opens: the folders it read, and how
// often it read the user accounts.
struct TracedOpens {
    BinaryRun run;
    // Counts the trace lines that hold O_DIRECTORY, whoever made the open. The number means
    // something only beside that of another run.
    long foldersRead = 0;
    long accountReads = 0;
};

// Runs folders under strace and counts lines of its trace. The trace goes to a file in a folder of
// its own, so it neither mixes with the program's error output nor lies in the home or start
// folder under test.
TracedOpens tracedFolders(const fs::path& home, const fs::path& start) {
    TempFolder traced;
    TracedOpens opens;
    opens.run = runBinaryWrapped(start,
                                 {"env", "HOME=" + home.string(), "XDG_CONFIG_HOME=", "strace", "-f", "-qq", "-o",
                                  (traced / "trace").string(), "-e", "trace=open,openat"},
                                 {"folders"});
    std::istringstream trace(readFileBytes(traced / "trace"));
    for (std::string line; std::getline(trace, line);) {
        // The comparison is true or false and adds 1 or 0, so a line counts once.
        opens.foldersRead += line.find("O_DIRECTORY") != std::string::npos;
        opens.accountReads += line.find("\"/etc/passwd\"") != std::string::npos;
    }
    return opens;
}

}  // namespace

// One home holds four configuration files whose lines each try a different rule, and the exact
// output shows which folders count, in which order, and that none comes twice.
TEST(GameFoldersRun, TheFoldersEveryDosboxMountsAndTwoLevelsBelowThemThatHoldARoster) {
    TempFolder home;
    TempFolder games;
    TempFolder start;
    const fs::path h = home.dir;
    // Only the first line mounts a folder that counts: imgmount is another command, and mount -u
    // takes a drive away.
    writeDosboxConfig(h / ".dosbox/dosbox-0.74-3.conf", {"mount c ~/dos", "imgmount d ~/imaged -t iso", "mount -u c"});
    // Capitals, a quoted path with a space and options after the path must all be understood,
    // while the commented line must not.
    writeDosboxConfig(h / ".config/dosbox/dosbox-staging.conf",
                      {"MOUNT C \"" + (games / "My Games").string() + "\" -t dir -label GAMES",
                       "# mount e " + (games / "commented").string()});
    // The relative path is expected below the home, not below the folder the program is started
    // in, which is a different one here.
    writeDosboxConfig(h / ".var/app/io.github.dosbox-staging/config/dosbox/dosbox-staging-git.conf",
                      {"mount d relative"});
    // The first line names ~/dos again, with an @ and a trailing slash, and must not list its
    // folders twice. The missing folder must give no error.
    writeDosboxConfig(h / ".config/dosbox-x/dosbox-x.conf", {"@mount e ~/dos/", "mount f /no/such/folder"});
    // The name of the roster file is matched in any case, here and in Roster.Dat below.
    makeGameFolder(h / "dos/VARNOK", "ROSTER.DAT");
    makeGameFolder(h / "dos/a/b");
    makeGameFolder(h / "dos/a/b/c");  // three levels down
    makeGameFolder(h / "dos/locked");
    makeGameFolder(h / "imaged");
    makeGameFolder(games / "My Games");
    makeGameFolder(games / "commented");
    makeGameFolder(games / "elsewhere");
    makeGameFolder(h / "relative", "Roster.Dat");
    // Links below a mounted folder must not be followed. Through loop, which leads back to the
    // home, imaged would be two levels down and be listed; through outside, elsewhere would be.
    fs::create_directory_symlink("..", h / "dos/loop");
    fs::create_directory_symlink(games / "elsewhere", h / "dos/outside");
    for (const fs::path& dir : {h, games.dir, start.dir})
        openToEveryone(dir);
    // The walk leaves out its own starting folder, which is why the home is in the loop above.
    // Links are skipped so that only folders inside the home are changed.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(h))
        if (entry.is_directory() && !entry.is_symlink())
            openToEveryone(entry.path());
    // This has to come after the walk, which would open the folder to everyone again.
    fs::permissions(h / "dos/locked", fs::perms::none);

    // Root reads any folder: the unreadable one is passed over only by another user.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot && !unprivilegedUserReaches(h.string()))
        GTEST_SKIP() << "an unprivileged user cannot reach the temporary folder on this machine";
    // When the test runs as root, the program is run as another user, since root could read the
    // locked folder and would list it.
    const BinaryRun run = asRoot ? runBinaryAs(UNPRIVILEGED_ID, start.dir, "", {"folders"}, homeAt(h))
                                 : runBinary(start.dir, "", {"folders"}, homeAt(h));
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0);
    // Results stand in the order of the mounts. Within dos, VARNOK comes before a/b because
    // capitals sort first in byte order.
    EXPECT_EQ(run.output, (h / "dos/VARNOK").string() + "\n" + (h / "dos/a/b").string() + "\n" +
                              (games / "My Games").string() + "\n" + (h / "relative").string() + "\n");
}

// The home is empty, so no case finds a folder and the cases differ only in status and error text.
TEST(GameFoldersRun, NoneFoundPrintsNothingAndAnyOtherArgumentOrGameFolderIsAUsageError) {
    TempFolder home;
    TempFolder start;
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string errors;
    };
    const Case cases[] = {
        {{"folders"}, 0, ""},
        {{"folders", "-z"}, 0, ""},
        {{"folders", "extra"},
         2,
         "varnok-roster: folders: unexpected argument 'extra'\nUsage: varnok-roster folders [-z]\n"
         "Try 'varnok-roster folders --help' for more information.\n"},
        // An alias that gives every command -C serves this one too; its folder is still checked.
        {{"-C", start.dir.string(), "folders"}, 0, ""},
        {{"-C", (start / "missing").string(), "folders"},
         2,
         "varnok-roster: cannot use game folder '" + (start / "missing").string() + "': No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const BinaryRun run = runBinary(start.dir, "", c.arguments, homeAt(home.dir));
        // Standard output stays empty in the failing cases too, so a script that reads it never
        // takes a message for a folder.
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_EQ(run.status, c.status);
    }
}

TEST(GameFoldersRun, NamesThatHoldControlsGoIntoAPipeAsTheyAreAndAreQuotedOnATerminal) {
    TempFolder home;
    TempFolder games;
    TempFolder start;
    TempFolder locales;
    ASSERT_TRUE(makeLatin1Locale(locales.dir)) << "localedef could not make an ISO-8859-1 locale";
    // In byte order, as they are listed: Latin-1 é, U+009B in UTF-8, 0x9B, a title, red and a line end.
    const std::vector<std::string> names = {"caf\xE9", "plain", "u\xC2\x9Bv", "w\x9Bz", "x\x1B]2;PWNED\x07\x1B[31m\nY"};
    for (const std::string& name : names)
        makeGameFolder(games / name);
    writeDosboxConfig(home / ".dosbox/dosbox-0.74.conf", {"mount c \"" + games.dir.string() + "\""});
    const std::string g = games.dir.string() + "/";
    struct Case {
        std::string locale;
        std::vector<std::string> environment;
        std::string onTerminal;  // the lines as the terminal gets them
    };
    // This name is quoted alike in both locales, because its control bytes are ASCII. The
    // program's line end arrives as a carriage return and line feed, which the terminal's driver
    // makes of it.
    const std::string escapes = "$'" + g + "x\\e]2;PWNED\\a\\e[31m\\nY'\r\n";
    // What is quoted depends on the locale. The byte E9 alone is no valid UTF-8 and is escaped
    // there, but is a printable letter in Latin-1. The bytes C2 9B are one control character in
    // UTF-8, so both are escaped; in Latin-1, C2 is a letter and only 9B is escaped.
    const Case cases[] = {
        {"C.UTF-8", homeAt(home.dir),
         "$'" + g + "caf\\xE9'\r\n" + g + "plain\r\n$'" + g + "u\\xC2\\x9Bv'\r\n$'" + g + "w\\x9Bz'\r\n" + escapes},
        {LATIN1_LOCALE,
         {"HOME=" + home.dir.string(), "XDG_CONFIG_HOME=", "LOCPATH=" + locales.dir.string()},
         g + "caf\xE9\r\n" + g + "plain\r\n$'" + g + "u\xC2\\x9Bv'\r\n$'" + g + "w\\x9Bz'\r\n" + escapes},
    };
    std::string lines;
    std::string nulEnded;
    for (const std::string& name : names) {
        lines += g + name + "\n";
        // A 0 byte cannot occur in a path, so it ends each name without doubt. With line ends, the
        // last name would look like two.
        nulEnded += g + name + '\0';
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        std::vector<std::string> environment = c.environment;
        // LC_ALL overrides the other locale variables. Only the piped runs need it added here,
        // since PtySession takes the locale as an option of its own.
        environment.push_back("LC_ALL=" + c.locale);
        const BinaryRun piped = runBinary(start.dir, "", {"folders"}, environment);
        EXPECT_EQ(piped.output, lines);
        EXPECT_EQ(piped.errors, "");
        EXPECT_EQ(runBinary(start.dir, "", {"folders", "-z"}, environment).output, nulEnded);

        PtySession shown(start.dir, {.locale = c.locale, .environment = c.environment, .arguments = {"folders"}});
        EXPECT_EQ(shown.waitForExit(), 0);
        EXPECT_EQ(shown.output(), c.onTerminal);
        // -z writes the bytes themselves even there (the terminal's driver adds its carriage return).
        PtySession raw(start.dir, {.locale = c.locale, .environment = c.environment, .arguments = {"folders", "-z"}});
        EXPECT_EQ(raw.waitForExit(), 0);
        std::string rawShown;
        // The driver also changes the line end inside the last name, and the 0 bytes pass through
        // unchanged.
        for (char byte : nulEnded)
            rawShown += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
        EXPECT_EQ(raw.output(), rawShown);
    }
}

// Compares the opens of a short configuration with those of a long one that means the same:
// repeated lines must cost no further reads.
TEST(GameFoldersRun, AFolderMountedByManyLinesIsReadOnceAndEachUserLookedUpOnce) {
    TempFolder games;
    TempFolder start;
    // The three lie one, two and three levels down, so the first two are listed and the third is
    // not.
    for (const char* name : {"A", "B/C", "D/E/F"})
        makeGameFolder(games / name);
    // A second path to the same folder: comparing the mounted paths as text would not show that
    // they are one.
    fs::create_directory_symlink(games.dir, start / "alias");
    const std::vector<std::string> once = {"mount c " + games.dir.string(), "mount d ~no-such-varnok-user/dos"};
    std::vector<std::string> many;
    // Three copies of five lines make 15: the folder by its plain path, with a slash and through
    // the link, and one unknown user with two different paths.
    for (int copy = 0; copy < 3; ++copy)
        for (const std::string& line :
             {once[0], "mount e " + games.dir.string() + "/", "mount f " + (start / "alias").string(), once[1],
              std::string("mount g ~no-such-varnok-user/other")})
            many.push_back(line);
    std::vector<TracedOpens> runs;
    for (const std::vector<std::string>& lines : {once, many}) {
        // A new home for each round keeps the first configuration out of the second.
        TempFolder home;
        writeDosboxConfig(home / ".dosbox/dosbox-0.74.conf", lines);
        runs.push_back(tracedFolders(home.dir, start.dir));
        EXPECT_EQ(runs.back().run.status, 0) << runs.back().run.errors;
        EXPECT_EQ(runs.back().run.output, (games / "A").string() + "\n" + (games / "B/C").string() + "\n");
    }
    // Without this, a trace that recorded no folder at all would pass the comparison below as 0
    // against 0.
    EXPECT_GT(runs[0].foldersRead, 0);
    EXPECT_EQ(runs[1].foldersRead, runs[0].foldersRead);
    EXPECT_EQ(runs[1].accountReads, runs[0].accountReads);
}
