// The game folders found through DOSBox: which lines of its configuration mount a folder, what
// folder a mount's word names, which configuration files are read, and the search of the folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "roster/dosbox_folders.h"
#include "roster/game_folder_search.h"
#include "support/scripted_session.h"
#include "support/store_home.h"

using namespace varnok;

namespace {

// A mount line, as the [autoexec] section holds it, and the folder word it mounts (empty: none).
struct MountLine {
    std::string line;
    std::string folder;
};

// Wraps the line in its own [autoexec] section, because mount lines outside that section are
// ignored and would give an empty result whatever their syntax.
std::vector<std::string> wordsOfAutoexecLine(const std::string& line) {
    return mountedFolderWords("[autoexec]\n" + line + "\n");
}

// Stands in for the lookup of user accounts, so that ~pat has a fixed answer on any machine and an
// unknown name gives no folder.
std::optional<std::filesystem::path> knownUserHome(const std::string& name) {
    if (name == "pat")
        return std::filesystem::path("/users/pat");
    return std::nullopt;
}

// A source that says stop at its checks from the count-th on.
struct StopAfterChecks final : InterruptSource {
    // Checks are counted from 1, and made is raised before the comparison: a count of 1 throws at
    // the first check, a count of 3 lets two pass. The tally is kept between searches, so a new
    // search needs a new object.
    int count;
    int made = 0;
    explicit StopAfterChecks(int stopAt) : count(stopAt) {}
    void checkInterrupt() override {
        if (++made >= count)
            throw Interrupted{};
    }
};

}  // namespace

// Two words must be left, the drive and the folder. In "mount -t cdrom d /media/cd" the option
// takes cdrom with it, leaving d and /media/cd, whereas -ro takes no value. Quotes keep "-dash"
// from being an option and join /a"b c"d into one word. An unmounting -u, in either case and at
// any place, makes the line mount nothing.
TEST(DosboxMountLines, TheFolderIsTheSecondWordLeftOnceOptionsAreDropped) {
    const MountLine cases[] = {
        {"mount c ~/dos", "~/dos"},
        {"  @MoUnT C /games/varnok  ", "/games/varnok"},
        {"MOUNT\tc\t/tabs", "/tabs"},
        {R"(mount c "/home/p/My Games" -t dir)", "/home/p/My Games"},
        {"mount -t cdrom d /media/cd", "/media/cd"},
        {R"(mount c /x -label "MY DISK" -freesize 1024 -ro)", "/x"},
        {"mount -size 512,32,2000,1000 c /sized", "/sized"},
        {"MOUNT C -T DIR -RO /upper", "/upper"},
        {R"(mount c "-dash" -t dir)", "-dash"},
        {R"(mount c /a"b c"d)", "/ab cd"},
        {"mount c /windows\r", "/windows"},
        {"mount -u c", ""},
        {"mount c /x -U", ""},
        {"imgmount d /cd.iso -t iso", ""},
        {"mount c", ""},
        {"mount", ""},
        {"mounted c /x", ""},
        {"# mount c /comment", ""},
        {"%mount c /x", ""},
        {"echo mount c /x", ""},
    };
    for (const MountLine& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<std::string> words = wordsOfAutoexecLine(c.line);
        // An empty folder in the table means no words at all, not a list holding one empty word.
        EXPECT_EQ(words, c.folder.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.folder});
    }
}

// The section name is matched without regard to case or inner spaces, the next header ends the
// section, and the words come back in the order of their lines.
TEST(DosboxMountLines, OnlyTheAutoexecSectionMountsInAnyCase) {
    const std::string config = "[dosbox]\r\n"
                               "mount a /not-autoexec\r\n"
                               "mount c /before-any-section-ends\r\n"
                               "[ AutoExec ]\r\n"
                               "mount c /first\r\n"
                               "\r\n"
                               "@echo off\r\n"
                               "mount d \"/second\"\r\n"
                               "[sdl]\r\n"
                               "mount e /after\r\n";
    EXPECT_EQ(mountedFolderWords(config), (std::vector<std::string>{"/first", "/second"}));
    EXPECT_EQ(mountedFolderWords("mount c /no-section\n"), std::vector<std::string>{});
}

// A relative word gives two candidates, first under the configuration's folder and then under the
// home. Dots are resolved in both: "../dos" becomes /conf/dos from /conf/dosbox and /dos from /h.
// Equal candidates are given once, and without a home a word starting with ~/ gives none.
TEST(DosboxMountLines, AWordNamesAHomeAnAbsoluteFolderOrIsTriedAgainstTheConfigurationAndHome) {
    struct Case {
        std::string word;
        std::string home;
        std::vector<std::filesystem::path> folders;
    };
    const Case cases[] = {
        {"~/dos/", "/h", {"/h/dos"}},
        {"~", "/h", {"/h"}},
        {"~pat/games/./VARNOK", "/h", {"/users/pat/games/VARNOK"}},
        {"~nobody-known/dos", "/h", {}},
        {"~/dos", "", {}},
        {"/abs//dos/", "/h", {"/abs/dos"}},
        {"dos", "/h", {"/conf/dosbox/dos", "/h/dos"}},
        {"../dos", "/h", {"/conf/dos", "/dos"}},
        {"dos", "", {"/conf/dosbox/dos"}},
        {"dos", "/conf/dosbox", {"/conf/dosbox/dos"}},
        {"", "/h", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word + " home " + c.home);
        EXPECT_EQ(mountedFolderPaths(c.word, "/conf/dosbox", c.home, knownUserHome), c.folders);
    }
}

TEST(DosboxConfigFiles, EachDosboxIsReadWhereItKeepsItsConfiguration) {
    TempFolder home;
    namespace fs = std::filesystem;
    for (const char* folder : {".dosbox", ".config/dosbox-x", "xdg/dosbox-x"})
        fs::create_directories(home / folder);
    // Empty files will do, since this test is about names and places, not content. The backup,
    // other.conf and the dosbox.conf in DOSBox-X's folder are there to be passed over.
    for (const char* file :
         {".dosbox/dosbox-SVN.conf", ".dosbox/dosbox-0.74-3.conf", ".dosbox/dosbox-0.74.conf.bak", ".dosbox/other.conf",
          ".config/dosbox-x/dosbox-x-2024.03.1.conf", ".config/dosbox-x/dosbox-x.conf", ".config/dosbox-x/dosbox.conf",
          "xdg/dosbox-x/dosbox-x.conf"})
        writeFileBytes(home / file, "");
    const fs::path h = home.dir;
    // The expected order is by name, not by creation: 0.74-3 sorts before SVN although it was
    // written second. A folder's own listing order is not fixed, so the result has to be sorted.
    const std::vector<fs::path> dosbox074 = {h / ".dosbox/dosbox-0.74-3.conf", h / ".dosbox/dosbox-SVN.conf"};
    // These paths, like the staging ones below, are expected although no such file was made: fixed
    // names are listed without a look at the disk. They also stay under the home whatever
    // XDG_CONFIG_HOME says.
    const std::vector<fs::path> flatpak = {
        h / ".var/app/io.github.dosbox-staging/config/dosbox/dosbox-staging.conf",
        h / ".var/app/io.github.dosbox-staging/config/dosbox/dosbox-staging-git.conf"};
    const std::vector<fs::path> homeX = {h / ".config/dosbox-x/dosbox-x-2024.03.1.conf",
                                         h / ".config/dosbox-x/dosbox-x.conf"};
    struct Case {
        std::string configHome;
        std::vector<fs::path> staging;
        std::vector<fs::path> x;
    };
    const Case cases[] = {
        {"", {h / ".config/dosbox/dosbox-staging.conf", h / ".config/dosbox/dosbox-staging-git.conf"}, homeX},
        {(h / "xdg").string(),
         {h / "xdg/dosbox/dosbox-staging.conf", h / "xdg/dosbox/dosbox-staging-git.conf"},
         {h / "xdg/dosbox-x/dosbox-x.conf"}},
        // DOSBox-X takes only an absolute XDG_CONFIG_HOME; Staging takes whatever is set.
        {"xdg", {"xdg/dosbox/dosbox-staging.conf", "xdg/dosbox/dosbox-staging-git.conf"}, homeX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("XDG_CONFIG_HOME=" + c.configHome);
        // The order is part of what is checked: the .dosbox files, Staging's, its Flatpak ones,
        // then DOSBox-X's. It matters to the search, which keeps the first path it finds to a
        // folder.
        std::vector<fs::path> expected = dosbox074;
        expected.insert(expected.end(), c.staging.begin(), c.staging.end());
        expected.insert(expected.end(), flatpak.begin(), flatpak.end());
        expected.insert(expected.end(), c.x.begin(), c.x.end());
        EXPECT_EQ(dosboxConfigFiles({.home = h.string(), .configHome = c.configHome}), expected);
    }
    // With neither variable there is no base to build a path on, so even the fixed names are left
    // out.
    EXPECT_EQ(dosboxConfigFiles({.home = "", .configHome = ""}), std::vector<fs::path>{});
}

TEST(DosboxGameFolders, AFolderNamedByManyLinesOrNamesIsListedOnceAndSearchedAsDeepAsTheDeepestMountReaches) {
    namespace fs = std::filesystem;
    TempFolder home;
    TempFolder games;
    const fs::path g = games.dir;
    makeGameFolder(g / "A");
    makeGameFolder(g / "A/B");
    makeGameFolder(g / "A/B/C");  // three levels below g, two below g/A
    makeGameFolder(g / "Z");
    // This link is itself named by mount lines, so it is entered, unlike the link inside the
    // mounted folder below.
    fs::create_directory_symlink(g, home / "alias");
    fs::create_directory_symlink(g / "A", g / "link-to-A");  // a link inside a mounted folder is never followed
    // Four spellings of one folder: plain, with a trailing slash, through the link, and plain
    // again. They must not list its games four times.
    writeDosboxConfig(home / ".dosbox/dosbox-0.74.conf", {"mount c " + g.string(), "mount d " + g.string() + "/",
                                                          "mount e ~/alias", "mount f " + g.string()});
    writeDosboxConfig(home / ".config/dosbox-x/dosbox-x.conf",
                      {"mount c ~/alias/A", "mount d " + (g / "A/B").string(), "mount e " + g.string() + "/./Z/.."});
    NoInterrupts uninterrupted;
    // From g the search reaches two levels down, to A, A/B and Z, but not to C on the third. The
    // later mount ~/alias/A brings C within two levels, so C is listed under the alias path; A/B,
    // reached again that way, keeps its first path. The mount of A/B comes later still and adds
    // nothing.
    EXPECT_EQ(foldersOf(playerGameFolders({.home = home.dir.string(), .configHome = ""}, uninterrupted)),
              (std::vector<std::string>{(g / "A").string(), (g / "A/B").string(), (g / "Z").string(),
                                        (home / "alias/A/B/C").string()}));
}

TEST(DosboxGameFolders, TheSearchAsksItsSourceAndStopsWhenItSaysSo) {
    TempFolder home;
    TempFolder games;
    for (const char* name : {"A", "B", "C"})
        makeGameFolder(games / name);
    writeDosboxConfig(home / ".dosbox/dosbox-0.74.conf", {"mount c " + games.dir.string()});
    const Environment player{.home = home.dir.string(), .configHome = ""};
    // 1000 is far more checks than three folders are expected to need, so this search runs to its
    // end and shows that a source which stays quiet changes nothing.
    StopAfterChecks never(1000);
    EXPECT_EQ(playerGameFolders(player, never).found.size(), 3U);
    StopAfterChecks first(1);
    // A throw at the first check proves that the search asks at least once and lets Interrupted
    // reach the caller instead of returning a partial list.
    EXPECT_THROW(playerGameFolders(player, first), Interrupted);
}

TEST(DosboxConfigFiles, WithoutHomeTheSearchLooksUnderTheHomeOfTheUsersAccount) {
    TempFolder accountHome;
    writeDosboxConfig(accountHome / ".dosbox/dosbox-0.74-3.conf", {"mount c ~/dos"});
    makeGameFolder(accountHome / "dos/VARNOK");
    const Environment environment =
        environmentFrom([](std::string_view) { return std::nullopt; }, [&accountHome] { return accountHome.dir; });
    NoInterrupts uninterrupted;
    EXPECT_EQ(foldersOf(playerGameFolders(environment, uninterrupted)),
              std::vector<std::string>{(accountHome / "dos/VARNOK").string()});
}
