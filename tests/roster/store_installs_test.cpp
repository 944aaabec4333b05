// The games the stores installed: the readers of Steam's and Heroic's lists and of a store's mount
// words, and the search of the install folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "roster/game_folder_search.h"
#include "roster/store_installs.h"
#include "support/store_home.h"

using namespace varnok;
namespace fs = std::filesystem;

namespace {

// A text and what the reader makes of it.
struct ListCase {
    // Names the case in the failure trace; paths are the ones expected, in the order the text
    // lists them.
    std::string name;
    std::string text;
    std::vector<std::string> paths;
};

}  // namespace

// A library is an entry with a number for its key inside the libraryfolders block, given either as
// a path directly or as a block with a path of its own. Anything nested lower, such as the path
// inside apps, does not count.
TEST(StoreLists, SteamsLibraryFoldersInTodaysFormAndTheOlderOne) {
    // The reader is lenient. Keys match in any case, a backslash escapes a quote or a backslash
    // and otherwise stays in the text, and words need no quotes. Text that breaks off or nests too
    // deep still yields the paths read before that point, even one that was itself cut off.
    const ListCase cases[] = {
        {"today's",
         R"("libraryfolders"
{
	"0"
	{
		"path"		"/home/p/.local/share/Steam"
		"label"		""
		"contentid"		"123"
		"apps"
		{
			"228980"		"1"
		}
	}
	"1" { "path" "/mnt/games/SteamLibrary" "apps" { "path" "/not/a/library" } }
})",
         {"/home/p/.local/share/Steam", "/mnt/games/SteamLibrary"}},
        {"older",
         "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\"1700000000\"\n\t\"ContentStatsID\"\t\"-42\"\n"
         "\t\"1\"\t\"/mnt/old\"\n\t\"2\"\t\"/mnt/older\"\n}\n",
         {"/mnt/old", "/mnt/older"}},
        {"escapes and comments",
         "// made by Steam\n\"libraryfolders\" // the list\n{ \"1\" { \"PATH\" "
         "\"/mnt/a \\\"b\\\" \\\\c\\q\" } }",
         {"/mnt/a \"b\" \\c\\q"}},
        {"bare words and conditions", "libraryfolders { 1 { path /mnt/bare [$LINUX] } }", {"/mnt/bare"}},
        {"a path outside the list", "\"other\" { \"1\" { \"path\" \"/x\" } \"2\" \"/y\" }", {}},
        {"a key without a number", "\"libraryfolders\" { \"one\" \"/x\" \"contentstatsid\" { \"path\" \"/y\" } }", {}},
        {"cut off", "\"libraryfolders\" { \"1\" { \"path\" \"/first\" } \"2\" { \"path\" \"/cut", {"/first", "/cut"}},
        {"closed too often", "} } \"libraryfolders\" { \"1\" \"/after\" }", {"/after"}},
        {"nested too deep",
         "\"libraryfolders\" { \"1\" \"/before\" " + std::string(100, '{') + " \"2\" \"/deep\" }",
         {"/before"}},
        {"empty", "", {}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(steamLibraryPaths(c.text), c.paths);
    }
}

// Only the install_path of the objects directly in the top object's installed array counts, and
// only when it is a string.
TEST(StoreLists, HeroicsInstallPathsAndNothingFromTextThatIsNoSuchList) {
    // Unlike Steam's list, this one is taken whole or not at all: in the broken and the too deeply
    // nested text the path /g/A is complete, and still nothing is returned.
    const ListCase cases[] = {
        {"two games",
         R"({"installed": [{"install_path": "/g/A", "appName": "1"},
                          {"platform": "windows", "install_path": "/g/B", "extra": {"install_path": "/no"}}],
                          "install_path": "/no"})",
         {"/g/A", "/g/B"}},
        {"another array", R"({"other": [{"install_path": "/no"}], "installed": [{"install_path": 3}]})", {}},
        {"no JSON", R"({"installed": [{"install_path": "/g/A"}, )", {}},
        {"nested too deep",
         R"({"installed": [{"install_path": "/g/A", "x": )" + std::string(100, '[') + std::string(100, ']') + "}]}",
         {}},
        {"an array at the top", R"([{"installed": [{"install_path": "/no"}]}])", {}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(heroicInstallPaths(c.text), c.paths);
    }
}

// A letter and a colon at the front mean a drive, which gives no word at all, with or without a
// path after it. A digit before the colon is no drive, so "1:\x" only has its separator turned.
TEST(StoreLists, AStoresMountWordHasBackslashesForSeparatorsAndNoDrive) {
    EXPECT_EQ(storeMountWord("..\\cloud_saves"), "../cloud_saves");
    EXPECT_EQ(storeMountWord("data/game"), "data/game");
    EXPECT_EQ(storeMountWord("C:\\GAMES\\VARNOK"), std::nullopt);
    EXPECT_EQ(storeMountWord("d:"), std::nullopt);
    EXPECT_EQ(storeMountWord("1:\\x"), "1:/x");
}

// The table from storeInstalls() lays out one game per way of installing, in the order the search
// should find them, so folders and places collected here are also the expected result.
TEST(StoreGameFolders, EachStoresInstallsAreSearchedAndEachFindSaysWhereItWasFound) {
    TempFolder home;
    TempFolder elsewhere;
    std::vector<std::string> folders;
    std::vector<std::string> places;
    for (const StoreInstall& install : storeInstalls()) {
        folders.push_back(install.make(home.dir, elsewhere.dir).string());
        places.push_back(install.place);
    }
    // Passed over: a link inside an install folder, a folder four levels down, a drive's mount, and
    // an install that Heroic lists and that is in its own folder too is searched once.
    makeGameFolder(elsewhere / "linked");
    // The link leads to a real game folder, so it would be found if the search followed links.
    fs::create_directory_symlink(elsewhere / "linked", home / "GOG Games/VARNOK/link");
    makeGameFolder(home / "Games/deep/a/b/c/d");
    fs::create_directories(home / ".config/heroic/gog_store");
    // The list names three installs: one elsewhere, one in Heroic's own folder, and a relative
    // path, which must not turn up among the finds.
    writeFileBytes(home / ".config/heroic/gog_store/installed.json",
                   R"({"installed": [{"install_path": ")" + (elsewhere / "Heroic VARNOK").string() +
                       R"("}, {"install_path": ")" + (home / "Games/Heroic/VARNOK").string() +
                       R"("}, {"install_path": "relative/VARNOK"}]})");
    // Heroic's list names the game in its own folder now, before its Flatpak's list is read.
    std::swap(folders[4], folders[5]);
    places[5] = places[4];
    places[4] = places[3];

    NoInterrupts uninterrupted;
    // The home folder is passed in, so the search stays inside the temporary folder and does not
    // depend on the games of whoever runs the test.
    const FoundGameFolders finds = playerGameFolders({.home = home.dir.string(), .configHome = ""}, uninterrupted);
    EXPECT_EQ(foldersOf(finds), folders);
    std::vector<std::string> foundPlaces;
    for (const FoundGameFolders::Found& found : finds.found)
        foundPlaces.push_back(finds.placeOf(found));
    EXPECT_EQ(foundPlaces, places);

    // A limit of 2 keeps the first two finds in the same order.
    const FoundGameFolders two = playerGameFolders({.home = home.dir.string(), .configHome = ""}, uninterrupted, 2);
    EXPECT_EQ(foldersOf(two), (std::vector<std::string>{folders[0], folders[1]}));
}

// dos/VARNOK is one level below the folder and is found; dos/a/b/c is three levels below and is
// not.
TEST(StoreGameFolders, BelowAFolderTwoLevelsAreSearchedAndTheFolderIsShownFromHome) {
    TempFolder home;
    makeGameFolder(home / "dos/VARNOK");
    makeGameFolder(home / "dos/a/b/c");
    NoInterrupts uninterrupted;
    const FoundGameFolders finds =
        gameFoldersBelow((home / "dos").string(), {.home = home.dir.string(), .configHome = ""}, uninterrupted);
    ASSERT_EQ(foldersOf(finds), std::vector<std::string>{(home / "dos/VARNOK").string()});
    EXPECT_EQ(finds.placeOf(finds.found.front()), "below ~/dos");
    // Home is replaced by ~ only where a whole folder name ends, so /home/pat is not taken for
    // /home/p with more behind it. A slash at the end of home makes no difference, and a home of /
    // shortens nothing.
    EXPECT_EQ(homeShown("/home/p", "/home/p"), "~");
    EXPECT_EQ(homeShown("/home/pat/x", "/home/p"), "/home/pat/x");
    EXPECT_EQ(homeShown("/home/p/x", "/home/p/"), "~/x");
    EXPECT_EQ(homeShown("/x", "/"), "/x");
}
