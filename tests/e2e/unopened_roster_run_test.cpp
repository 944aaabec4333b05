// The editor started where its roster cannot be opened: the screen says so as it always has, and
// once the terminal is given back the shell is told why and which game folders DOSBox mounts.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/latin1_locale.h"
#include "e2e/pty_session.h"
#include "support/binary_run.h"
#include "support/child_process.h"
#include "support/dosbox_home.h"
#include "support/scripted_session.h"

namespace fs = std::filesystem;

namespace {

// The text opens with "; " because it follows the cause on the same line. It has no line end of
// its own: the tests add "\r\n" where the output passes through a pseudo-terminal and "\n" where
// the errors are captured directly.
const std::string HOW_TO_NAME = "; name the game folder: varnok-roster DIR or varnok-roster -C DIR";

// The screen the editor shows without a roster, in line mode.
const std::string MESSAGE_DUMP = dumpOf({"", "", "", "Could not find roster.dat. Please make sure that",
                                         "this program is in the VARNOK directory.", "Please hit <Enter> to exit..."});

// Gives a run a home of the test's own, so that the game folders it offers come from the DOSBox
// configuration written there and not from that of whoever runs the tests.
std::vector<std::string> homeAt(const fs::path& home) { return {"HOME=" + home.string(), "XDG_CONFIG_HOME="}; }

}  // namespace

// Follows one run through both of its outputs: the message on the full screen, then, after Enter,
// the lines left for the shell.
TEST(UnopenedRosterRun, AfterTheFullScreenTheShellIsToldWhyAndGivenThreeGameFoldersToCopy) {
    TempFolder home;
    TempFolder games;
    TempFolder start;
    // Four folders against the three lines expected below: D has to be left out. The apostrophe in
    // the third name tests the quoting of the offered command.
    for (const char* name : {"A", "B", "C's VARNOK", "D"})
        makeGameFolder(games / name);
    writeDosboxConfig(home / ".dosbox/dosbox-0.74.conf", {"mount c \"" + games.dir.string() + "\""});
    PtySession session(start.dir, {.environment = homeAt(home.dir)});
    ASSERT_TRUE(session.waitForText("Please hit <Enter> to exit...")) << session.screenText();
    // Rows count from 1, so the three empty rows at the top of the message put its first text on
    // row 4 and the prompt on row 6. Row 7 has to be empty: the cause is not shown while the full
    // screen is up.
    EXPECT_EQ(session.rowText(4), "Could not find roster.dat. Please make sure that");
    EXPECT_EQ(session.rowText(5), "this program is in the VARNOK directory.");
    EXPECT_EQ(session.rowText(7), "");
    session.send(keys::ENTER);
    EXPECT_EQ(session.waitForExit(), 0) << session.screenText();
    EXPECT_FALSE(session.altScreen());
    // The folder without a roster is named by its canonical path, while the offered folders keep
    // the spelling of the mount line. Within single quotes an apostrophe becomes '\'': close the
    // quote, an escaped apostrophe, open it again.
    const std::string told = "varnok-roster: " + fs::canonical(start.dir).string() + ": there is no roster.dat" +
                             HOW_TO_NAME + "\r\n" + "varnok-roster '" + (games / "A").string() + "'\r\n" +
                             "varnok-roster '" + (games / "B").string() + "'\r\n" + "varnok-roster '" +
                             (games / "C'\\''s VARNOK").string() + "'\r\n";
    const std::string& output = session.output();
    // Matching the very end of the output also proves that no fourth folder and no other text
    // comes after these lines.
    ASSERT_TRUE(output.ends_with(told)) << output;
    EXPECT_NE(output.rfind("Now exiting the VARNOK Roster Editor..."), std::string::npos);
    // The last farewell has to start before the block told to the shell; a farewell printed after
    // it would make this fail.
    EXPECT_LT(output.rfind("Now exiting the VARNOK Roster Editor..."), output.size() - told.size());
}

TEST(UnopenedRosterRun, AFolderGivenWithoutARosterHasTheGameFoldersBelowItNamed) {
    TempFolder home;
    TempFolder games;
    TempFolder start;
    // A game folder that the DOSBox configuration does mount. It is missing from the expected
    // lines, because a folder named on the command line has the game folders below itself offered
    // instead.
    makeGameFolder(home / "dos/VARNOK");
    writeDosboxConfig(home / ".dosbox/dosbox-0.74.conf", {"mount c ~/dos"});
    makeGameFolder(games / "A");
    makeGameFolder(games / "B/VARNOK");
    // The "\n" answers the prompt to hit Enter. The two folders lie at different depths, A
    // directly below the given folder and B/VARNOK one level further down.
    const BinaryRun run = runBinary(start.dir, "\n", {games.dir.string()}, homeAt(home.dir));
    EXPECT_EQ(run.errors, "varnok-roster: " + fs::canonical(games.dir).string() + ": there is no roster.dat" +
                              HOW_TO_NAME + "\nvarnok-roster '" + (games / "A").string() + "'\nvarnok-roster '" +
                              (games / "B/VARNOK").string() + "'\n");
    EXPECT_EQ(run.status, 0);
}

// No DOSBox configuration is written in this home, so the cause stands alone with no folder
// offered after it. The status is 130, which is 128 + SIGINT, where Enter gives 0.
TEST(UnopenedRosterRun, CtrlCAtTheMessageStillTellsTheShellWhy) {
    TempFolder home;
    TempFolder start;
    PtySession session(start.dir, {.environment = homeAt(home.dir)});
    ASSERT_TRUE(session.waitForText("Please hit <Enter> to exit...")) << session.screenText();
    session.send(keys::CTRL_C);
    EXPECT_EQ(session.waitForExit(), 130) << session.screenText();
    const std::string told =
        "varnok-roster: " + fs::canonical(start.dir).string() + ": there is no roster.dat" + HOW_TO_NAME + "\r\n";
    EXPECT_TRUE(session.output().ends_with(told)) << session.output();
}

TEST(UnopenedRosterRun, CtrlCStopsTheSearchForGameFoldersOnceTheTerminalIsBack) {
    TempFolder home;
    TempFolder games;
    TempFolder start;
    TempFolder traced;
    for (int folder = 0; folder < 100; ++folder)
        makeGameFolder(games / ("G" + std::to_string(folder)));
    writeDosboxConfig(home / ".dosbox/dosbox-0.74.conf", {"mount c " + games.dir.string()});
    // The search makes some 400 folder reads, the editor a few before it: the program stops itself
    // at a folder read well inside the search, so that the SIGINT sent meanwhile comes during it,
    // as a Ctrl-C typed then would.
    const fs::path trace = traced / "trace";
    // env finds strace on the path, and strace starts the editor and stops it with SIGSTOP at its
    // 100th getdents64 call. The trace goes to a file of its own to keep it out of the terminal
    // output compared below. Leak detection is off because LeakSanitizer does not work in a
    // process that is being traced.
    PtySession session(start.dir,
                       {.binary = "/usr/bin/env",
                        .environment = {"HOME=" + home.dir.string(), "XDG_CONFIG_HOME=", "ASAN_OPTIONS=detect_leaks=0"},
                        .arguments = {"strace", "-f", "-qq", "-o", trace.string(), "-e", "trace=getdents64", "-e",
                                      "inject=getdents64:signal=SIGSTOP:when=100", VARNOK_BINARY}});
    ASSERT_TRUE(session.waitForText("Please hit <Enter> to exit...")) << session.screenText();
    session.send(keys::ENTER);
    const std::string stopped = "--- stopped by SIGSTOP ---";
    // The stop shows in the trace file and not on the screen, so the file is read again until
    // strace has recorded it.
    ASSERT_TRUE(session.waitUntil([&] { return readFileBytes(trace).find(stopped) != std::string::npos; }))
        << readFileBytes(trace);
    const std::string traceText = readFileBytes(trace);
    // With -f and -o strace begins each line with the process id. rfind gives the line end before
    // the stop, and one past it is the start of that line; were it the first line, npos + 1 wraps
    // to 0, which is right too. stoi reads the digits and stops at the space after them.
    const pid_t program = std::stoi(traceText.substr(traceText.rfind('\n', traceText.find(stopped)) + 1));
    // The signal goes to the editor's own process id, since what the session started is env and
    // then strace. A SIGINT sent to a stopped process stays pending, so SIGCONT has to follow for
    // it to be delivered.
    ASSERT_EQ(::kill(program, SIGINT), 0);
    ASSERT_EQ(::kill(program, SIGCONT), 0);
    EXPECT_EQ(session.waitForExit(), 130) << session.output();
    const std::string told =
        "varnok-roster: " + fs::canonical(start.dir).string() + ": there is no roster.dat" + HOW_TO_NAME + "\r\n";
    // A hundred game folders are mounted, yet none may be offered: the output has to end with the
    // cause, which is told even though the search was cut short.
    EXPECT_TRUE(session.output().ends_with(told)) << session.output();
}

TEST(UnopenedRosterRun, TheShellIsToldWhyTheRosterCannotBeOpened) {
    // Root opens any file: the permissions are seen only by another user.
    const bool asRoot = ::geteuid() == 0;
    // make puts the roster in the game folder in the state to be tested; cause gives the words
    // expected for it, from the canonical path of that folder. needsRoot marks a case that can be
    // set up only by root.
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> make;
        std::function<std::string(const fs::path&)> cause;
        bool needsRoot = false;
    };
    // The bytes are written before the mode is set, because without root a read-only file could
    // not be filled afterwards. As root the file is handed to the unprivileged user, so that the
    // editor, run as that user, meets a roster it owns.
    const auto owned = [asRoot](const fs::path& roster, fs::perms mode) {
        writeFileBytes(roster, std::string(6 * 290, '\0'));
        fs::permissions(roster, mode);
        if (asRoot) {
            ASSERT_EQ(::chown(roster.c_str(), UNPRIVILEGED_ID, UNPRIVILEGED_ID), 0);
        }
    };
    // The causes differ in more than their wording: the name is spelled as it is found in the
    // folder, ROSTER.DAT or roster.dat, and a chmod is offered for a read-only roster of the
    // player's own but not for one that belongs to root.
    const Case cases[] = {
        {"none", [](const fs::path&) {}, [](const fs::path&) { return "there is no roster.dat"; }},
        {"a folder", [](const fs::path& game) { fs::create_directory(game / "ROSTER.DAT"); },
         [](const fs::path&) { return "ROSTER.DAT is not a regular file"; }},
        {"a FIFO", [](const fs::path& game) { ASSERT_EQ(::mkfifo((game / "roster.dat").c_str(), 0666), 0); },
         [](const fs::path&) { return "roster.dat is not a regular file"; }},
        {"read-only, the player's",
         [&](const fs::path& game) { owned(game / "roster.dat", fs::perms::owner_read | fs::perms::group_read); },
         [](const fs::path& game) {
             return "no permission to write roster.dat (chmod u+w '" + (game / "roster.dat").string() + "')";
         }},
        {"read-only, root's",
         [](const fs::path& game) {
             // No chown here: the file stays with root, and others may read it, so that writing is
             // what fails.
             writeFileBytes(game / "roster.dat", std::string(6 * 290, '\0'));
             fs::permissions(game / "roster.dat", fs::perms::owner_read | fs::perms::others_read);
         },
         [](const fs::path&) { return "no permission to write roster.dat, which belongs to root"; }, true},
        {"write-only", [&](const fs::path& game) { owned(game / "roster.dat", fs::perms::owner_write); },
         [](const fs::path&) { return "no permission to read roster.dat"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without root the file would belong to the user running the tests, and the cause would be
        // a different one.
        if (c.needsRoot && !asRoot)
            continue;
        TempFolder home;
        TempFolder start;
        const fs::path game = start / "game";
        fs::create_directory(game);
        c.make(game);
        openToEveryone(start.dir);
        openToEveryone(game);
        // The skip leaves the whole test and not just this case, since the later cases would need
        // the same access.
        if (asRoot && !unprivilegedUserReaches(game.string()))
            GTEST_SKIP() << "an unprivileged user cannot reach the temporary folder on this machine";
        const BinaryRun run = asRoot ? runBinaryAs(UNPRIVILEGED_ID, start.dir, "\n", {"./game"}, homeAt(home.dir))
                                     : runBinary(start.dir, "\n", {"./game"}, homeAt(home.dir));
        // The editor is given the relative ./game but names the folder by its canonical path, and
        // the chmod command is built from that path too.
        const fs::path shown = fs::canonical(game);
        EXPECT_EQ(run.errors, "varnok-roster: " + shown.string() + ": " + c.cause(shown) + HOW_TO_NAME + "\n");
        EXPECT_EQ(run.status, 0);
        const std::vector<std::string> dumps = screenDumps(run.output);
        ASSERT_FALSE(dumps.empty());
        // The screen is the same whatever the cause; the difference is told on the error output
        // alone.
        EXPECT_EQ(dumps[0], MESSAGE_DUMP);
    }
}

TEST(UnopenedRosterRun, AFolderWhoseRosterCannotBeOpenedIsNotOfferedAsAGameFolder) {
    TempFolder home;
    TempFolder games;
    makeGameFolder(games / "other");
    fs::create_directory(games / "this");
    // This folder lies under the mounted one and holds a roster.dat by name, but a FIFO cannot be
    // opened as a roster, so just its neighbour may be offered.
    ASSERT_EQ(::mkfifo((games / "this/roster.dat").c_str(), 0666), 0);
    writeDosboxConfig(home / ".dosbox/dosbox-0.74.conf", {"mount c " + games.dir.string()});
    const BinaryRun run = runBinary(games / "this", "\n", {}, homeAt(home.dir));
    EXPECT_EQ(run.errors, "varnok-roster: " + fs::canonical(games / "this").string() +
                              ": roster.dat is not a regular file" + HOW_TO_NAME + "\nvarnok-roster '" +
                              (games / "other").string() + "'\n");
    EXPECT_EQ(run.status, 0);
}

TEST(UnopenedRosterRun, ARosterOnAReadOnlyFileSystemIsSaidToBeSo) {
    // A file system of its own, mounted read-only, in a user and mount namespace of the test's own.
    if (std::system("unshare --map-root-user --mount true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no mount namespace can be made on this machine";
    TempFolder start;
    TempFolder output;
    const fs::path game = start / "game";
    fs::create_directory(game);
    writeFileBytes(start / "roster.dat", std::string(6 * 290, '\0'));
    // The roster is copied in before the tmpfs is remounted read-only, and cd game comes after the
    // mount, or the shell would stay in the folder beneath it. The binary and the error file are
    // passed as $0 and $1, which spares a second level of quoting inside the script. The error
    // file lies outside the read-only mount.
    const std::string command = "cd '" + start.dir.string() +
                                "' && unshare --map-root-user --mount sh -c 'mount -t tmpfs none game && "
                                "cp roster.dat game/ && mount -o remount,ro game && cd game && printf \"\\n\" | "
                                "HOME= " +
                                DEFAULT_LOCALE + " " + HANG_LIMIT +
                                "\"$0\" >/dev/null 2>\"$1\"' '" VARNOK_BINARY "' '" + (output / "stderr.txt").string() +
                                "'";
    // The steps are joined by && and a pipeline has the status of its last command, so 0 means
    // that the mounts worked and that the editor ended normally.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFileBytes(output / "stderr.txt"), "varnok-roster: " + fs::canonical(game).string() +
                                                        ": roster.dat is on a read-only file system" + HOW_TO_NAME +
                                                        "\n");
}

TEST(UnopenedRosterRun, TheShellLinesLetNoControlThroughAndTheirCommandsNameTheFoldersThemselves) {
    TempFolder home;
    TempFolder games;
    TempFolder start;
    TempFolder locales;
    ASSERT_TRUE(makeLatin1Locale(locales.dir)) << "localedef could not make an ISO-8859-1 locale";
    // U+009B in UTF-8, 0x9B, a title, red and a line end; the folder the editor starts in has them too.
    for (const char* name : {"u\xC2\x9Bv", "w\x9Bz", "x\x1B]2;PWNED\x07\x1B[31m\nY"})
        makeGameFolder(games / name);
    writeDosboxConfig(home / ".dosbox/dosbox-0.74.conf", {"mount c " + games.dir.string()});
    // Holds an escape sequence, U+009B as its two UTF-8 bytes, and a lone 0x9B, which is not valid
    // UTF-8.
    const fs::path here = start / "s\x1B[31m\xC2\x9B\x9B";
    fs::create_directory(here);
    const std::string s = fs::canonical(start.dir).string() + "/s";
    const std::string g = games.dir.string() + "/";
    struct Case {
        std::vector<std::string> environment;
        std::string told;
    };
    // The same in both locales, as the controls in this name are all ASCII. Within $'...' the
    // shell turns \e, \a and \n back into the real bytes, so the pasted command names the folder
    // itself.
    const std::string escapes = "varnok-roster $'" + g + "x\\e]2;PWNED\\a\\e[31m\\nY'\n";
    // The cause is for reading, the commands are for pasting. In UTF-8 the escape is shown as an
    // arrow and C2 9B is a single control, which gives two marks for the three bytes. Latin-1 has
    // no arrow, hence "?", and there C2 is a printable letter that stays as it is, in the command
    // as well, while 9B is marked or escaped.
    const Case cases[] = {
        {{"LC_ALL=C.UTF-8"},
         "varnok-roster: " + s + "\xE2\x86\x90[31m<U+009B><U+009B>: there is no roster.dat" + HOW_TO_NAME +
             "\nvarnok-roster $'" + g + "u\\xC2\\x9Bv'\nvarnok-roster $'" + g + "w\\x9Bz'\n" + escapes},
        {{std::string("LC_ALL=") + LATIN1_LOCALE, "LOCPATH=" + locales.dir.string()},
         "varnok-roster: " + s + "?[31m\xC2<U+009B><U+009B>: there is no roster.dat" + HOW_TO_NAME +
             "\nvarnok-roster $'" + g + "u\xC2\\x9Bv'\nvarnok-roster $'" + g + "w\\x9Bz'\n" + escapes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment.front());
        std::vector<std::string> environment = homeAt(home.dir);
        environment.insert(environment.end(), c.environment.begin(), c.environment.end());
        const BinaryRun run = runBinary(here, "\n", {}, environment);
        EXPECT_EQ(run.errors, c.told);
        EXPECT_EQ(run.status, 0);
    }
}

// Without the two dashes the offered path would be read as the option -C with the value x. The
// path stays relative like the HOME it was built from, so it holds when pasted in the folder the
// editor was started in.
TEST(UnopenedRosterRun, AFolderThatBeginsWithADashIsOfferedAfterTwoDashes) {
    // A relative HOME is taken from the folder the editor starts in.
    TempFolder start;
    writeDosboxConfig(start / "-Cx/.dosbox/dosbox-0.74.conf", {"mount c ~/games"});
    makeGameFolder(start / "-Cx/games/G1");
    const BinaryRun run = runBinary(start.dir, "\n", {}, {"HOME=-Cx", "XDG_CONFIG_HOME="});
    EXPECT_EQ(run.errors, "varnok-roster: " + fs::canonical(start.dir).string() + ": there is no roster.dat" +
                              HOW_TO_NAME + "\nvarnok-roster -- '-Cx/games/G1'\n");
    EXPECT_EQ(run.status, 0);
}

// The same folder is written in two ways on one line: with an arrow for the escape where it is
// only read, and with \e inside $'...' in the chmod command, where the shell has to get the real
// byte back.
TEST(UnopenedRosterRun, TheChmodOfferedForARosterInAnOddlyNamedFolderNamesThatRosterWhenPasted) {
    // Root opens any file: the permission is seen only by another user.
    const bool asRoot = ::geteuid() == 0;
    TempFolder home;
    TempFolder start;
    const fs::path game = start / "g\x1B[31m";
    fs::create_directory(game);
    writeFileBytes(game / "roster.dat", std::string(6 * 290, '\0'));
    // The owner may read but not write, so the missing permission is the one that chmod u+w gives.
    fs::permissions(game / "roster.dat", fs::perms::owner_read);
    if (asRoot) {
        ASSERT_EQ(::chown((game / "roster.dat").c_str(), UNPRIVILEGED_ID, UNPRIVILEGED_ID), 0);
    }
    openToEveryone(start.dir);
    openToEveryone(game);
    if (asRoot && !unprivilegedUserReaches(game.string()))
        GTEST_SKIP() << "an unprivileged user cannot reach the temporary folder on this machine";
    std::vector<std::string> environment = homeAt(home.dir);
    // The arrow expected in the message needs a UTF-8 locale, so the locale is set here and not
    // left to the default.
    environment.push_back("LC_ALL=C.UTF-8");
    const BinaryRun run =
        asRoot ? runBinaryAs(UNPRIVILEGED_ID, game, "\n", {}, environment) : runBinary(game, "\n", {}, environment);
    const std::string parent = fs::canonical(start.dir).string();
    EXPECT_EQ(run.errors, "varnok-roster: " + parent +
                              "/g\xE2\x86\x90[31m: no permission to write roster.dat (chmod u+w $'" + parent +
                              "/g\\e[31m/roster.dat')" + HOW_TO_NAME + "\n");
    EXPECT_EQ(run.status, 0);
}
