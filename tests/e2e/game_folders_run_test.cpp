// The folders command: the game folders that the player's DOSBox mounts, found from its
// configuration files in a home made by the test; what it reads, traced by strace.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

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
    long foldersRead = 0;
    long accountReads = 0;
};

TracedOpens tracedFolders(const fs::path& home, const fs::path& start) {
    TempFolder traced;
    TracedOpens opens;
    opens.run = runBinaryWrapped(start,
                                 {"env", "HOME=" + home.string(), "XDG_CONFIG_HOME=", "strace", "-f", "-qq", "-o",
                                  (traced / "trace").string(), "-e", "trace=open,openat"},
                                 {"folders"});
    std::istringstream trace(readFileBytes(traced / "trace"));
    for (std::string line; std::getline(trace, line);) {
        opens.foldersRead += line.find("O_DIRECTORY") != std::string::npos;
        opens.accountReads += line.find("\"/etc/passwd\"") != std::string::npos;
    }
    return opens;
}

}  // namespace

TEST(GameFoldersRun, TheFoldersEveryDosboxMountsAndTwoLevelsBelowThemThatHoldARoster) {
    TempFolder home;
    TempFolder games;
    TempFolder start;
    const fs::path h = home.dir;
    writeDosboxConfig(h / ".dosbox/dosbox-0.74-3.conf", {"mount c ~/dos", "imgmount d ~/imaged -t iso", "mount -u c"});
    writeDosboxConfig(h / ".config/dosbox/dosbox-staging.conf",
                      {"MOUNT C \"" + (games / "My Games").string() + "\" -t dir -label GAMES",
                       "# mount e " + (games / "commented").string()});
    writeDosboxConfig(h / ".var/app/io.github.dosbox-staging/config/dosbox/dosbox-staging-git.conf",
                      {"mount d relative"});
    writeDosboxConfig(h / ".config/dosbox-x/dosbox-x.conf", {"@mount e ~/dos/", "mount f /no/such/folder"});
    makeGameFolder(h / "dos/VARNOK", "ROSTER.DAT");
    makeGameFolder(h / "dos/a/b");
    makeGameFolder(h / "dos/a/b/c");  // three levels down
    makeGameFolder(h / "dos/locked");
    makeGameFolder(h / "imaged");
    makeGameFolder(games / "My Games");
    makeGameFolder(games / "commented");
    makeGameFolder(games / "elsewhere");
    makeGameFolder(h / "relative", "Roster.Dat");
    fs::create_directory_symlink("..", h / "dos/loop");
    fs::create_directory_symlink(games / "elsewhere", h / "dos/outside");
    for (const fs::path& dir : {h, games.dir, start.dir})
        openToEveryone(dir);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(h))
        if (entry.is_directory() && !entry.is_symlink())
            openToEveryone(entry.path());
    fs::permissions(h / "dos/locked", fs::perms::none);

    // Root reads any folder: the unreadable one is passed over only by another user.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot && !unprivilegedUserReaches(h.string()))
        GTEST_SKIP() << "an unprivileged user cannot reach the temporary folder on this machine";
    const BinaryRun run = asRoot ? runBinaryAs(UNPRIVILEGED_ID, start.dir, "", {"folders"}, homeAt(h))
                                 : runBinary(start.dir, "", {"folders"}, homeAt(h));
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, (h / "dos/VARNOK").string() + "\n" + (h / "dos/a/b").string() + "\n" +
                              (games / "My Games").string() + "\n" + (h / "relative").string() + "\n");
}

TEST(GameFoldersRun, NoneFoundPrintsNothingAndAnyArgumentOrGameFolderIsAUsageError) {
    TempFolder home;
    TempFolder start;
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string errors;
    };
    const Case cases[] = {
        {{"folders"}, 0, ""},
        {{"folders", "extra"},
         2,
         "varnok-roster: folders: unexpected argument 'extra'\nUsage: varnok-roster folders\n"
         "Try 'varnok-roster folders --help' for more information.\n"},
        {{"-C", start.dir.string(), "folders"},
         2,
         "varnok-roster: folders: -C is not taken: this command works in no game folder\n"
         "Usage: varnok-roster folders\nTry 'varnok-roster folders --help' for more information.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const BinaryRun run = runBinary(start.dir, "", c.arguments, homeAt(home.dir));
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_EQ(run.status, c.status);
    }
}

TEST(GameFoldersRun, AFolderMountedByManyLinesIsReadOnceAndEachUserLookedUpOnce) {
    TempFolder games;
    TempFolder start;
    for (const char* name : {"A", "B/C", "D/E/F"})
        makeGameFolder(games / name);
    fs::create_directory_symlink(games.dir, start / "alias");
    const std::vector<std::string> once = {"mount c " + games.dir.string(), "mount d ~no-such-varnok-user/dos"};
    std::vector<std::string> many;
    for (int copy = 0; copy < 3; ++copy)
        for (const std::string& line :
             {once[0], "mount e " + games.dir.string() + "/", "mount f " + (start / "alias").string(), once[1],
              std::string("mount g ~no-such-varnok-user/other")})
            many.push_back(line);
    std::vector<TracedOpens> runs;
    for (const std::vector<std::string>& lines : {once, many}) {
        TempFolder home;
        writeDosboxConfig(home / ".dosbox/dosbox-0.74.conf", lines);
        runs.push_back(tracedFolders(home.dir, start.dir));
        EXPECT_EQ(runs.back().run.status, 0) << runs.back().run.errors;
        EXPECT_EQ(runs.back().run.output, (games / "A").string() + "\n" + (games / "B/C").string() + "\n");
    }
    EXPECT_GT(runs[0].foldersRead, 0);
    EXPECT_EQ(runs[1].foldersRead, runs[0].foldersRead);
    EXPECT_EQ(runs[1].accountReads, runs[0].accountReads);
}
