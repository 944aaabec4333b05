// The game's files found whatever the case of their names, and the names of the files the editor
// makes beside them.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "base/failure.h"
#include "roster/game_folder.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

// The names the game's files are found under in a folder holding files named present.
struct FoundNames {
    // Each name here is made as a file whose content is that same name. The three strings after it
    // are the file names the lookups must then give.
    std::vector<std::string> present;
    std::string roster;
    std::string exchange;
    std::string simulation;
};

}  // namespace

// Each row gets a folder of its own. With ROSTER.DAT and VARNOK.DAT present, the missing exchange
// file is expected as VNOKWING.DAT, in the roster's capitals; Roster.Dat gives Vnokwing.Dat, while
// ROSTER.dat, whose two parts differ in case, gives a plain varnok.dat. The last row needs a file
// system that tells names apart by case, or its files would fall together.
TEST(GameFolderNames, TheExactNameComesFirstThenTheOneNameInAnotherCaseElseTheNameInTheRostersCase) {
    const FoundNames cases[] = {
        {{}, "roster.dat", "vnokwing.dat", "varnok.dat"},
        {{"roster.dat", "vnokwing.dat", "varnok.dat"}, "roster.dat", "vnokwing.dat", "varnok.dat"},
        {{"ROSTER.DAT", "VARNOK.DAT"}, "ROSTER.DAT", "VNOKWING.DAT", "VARNOK.DAT"},
        {{"Roster.Dat", "varnok.DAT"}, "Roster.Dat", "Vnokwing.Dat", "varnok.DAT"},
        {{"ROSTER.dat", "vnokWING.dat"}, "ROSTER.dat", "vnokWING.dat", "varnok.dat"},
        // Beside the exact name, other cases are not looked at: no file is ambiguous then.
        {{"ROSTER.DAT", "roster.dat", "Roster.Dat", "VNOKWING.DAT"}, "roster.dat", "VNOKWING.DAT", "varnok.dat"},
    };
    for (const FoundNames& c : cases) {
        TempFolder folder;
        std::string listed;
        for (const std::string& name : c.present) {
            writeFileBytes(folder / name, name);
            listed += name + " ";
        }
        SCOPED_TRACE(listed);
        const GameFolder game = gameFolderAt(folder.dir);
        EXPECT_EQ(rosterPath(game), folder / c.roster);
        EXPECT_EQ(exchangePath(game), folder / c.exchange);
        EXPECT_EQ(simulationPath(game), folder / c.simulation);
        // Backup 0 has no number, and 9 ends in .bak.9. Both keep the found case of the roster, so
        // ROSTER.DAT gives ROSTER.DAT.bak.
        EXPECT_EQ(rosterBackupPath(game, 0), folder / (c.roster + ".bak"));
        EXPECT_EQ(rosterBackupPath(game, 9), folder / (c.roster + ".bak.9"));
        EXPECT_EQ(backupTemporaryPrefix(rosterPath(game)), "." + c.roster + ".bak.tmp-");
    }
}

// The exact roster name is there, so only the exchange file is in doubt.
TEST(GameFolderNames, TwoNamesInOtherCasesAndNoneExactIsAFailureThatNamesThem) {
    TempFolder folder;
    writeFileBytes(folder / "roster.dat", "the roster");
    writeFileBytes(folder / "VNOKWING.DAT", "one");
    writeFileBytes(folder / "Vnokwing.dat", "another");
    try {
        exchangePath(gameFolderAt(folder.dir));
        ADD_FAILURE() << "no failure";
    } catch (const IoFailure& failure) {
        EXPECT_EQ(failure.code, ENOTUNIQ);
        // The two paths come in byte order, capital N before small n, whatever order the folder
        // lists them in.
        EXPECT_EQ(std::string(failure.what()),
                  "more than one file could be vnokwing.dat: " + (folder / "VNOKWING.DAT").string() + ", " +
                      (folder / "Vnokwing.dat").string());
    }
    // The same folder still opens and gives its roster, so the doubt stops only the lookup of the
    // file it concerns.
    EXPECT_EQ(rosterPath(gameFolderAt(folder.dir)), folder / "roster.dat");
}

// Backup numbers run from 1 to 9, and a temporary name ends in exactly six characters after tmp-.
TEST(GameFolderNames, EveryCaseOfAGameFileOrABackupNameIsOneOfTheGamesNames) {
    for (const char* name :
         {"roster.dat", "ROSTER.DAT", "Vnokwing.Dat", "varnok.DAT", "ROSTER.DAT.BAK", "roster.dat.bak.1",
          "Roster.Dat.Bak.9", ".ROSTER.DAT.bak.tmp-aB3xYz", ".roster.dat.bak.TMP-Zz9Yy8"})
        EXPECT_TRUE(isGameFileName(name)) << name;
    // These names lie just outside the pattern: numbers 0 and 10, seven characters after tmp-, a
    // missing tmp-, or a letter before the whole name.
    for (const char* name : {"roster.da", "roster.dat.old", "roster.dat.bak.10", "roster.dat.bak.0", ".roster.dat.bak.",
                             ".roster.dat.bak.abcdefg", ".roster.dat.bak.before", ".roster.dat.bak.tmp-abcdefg",
                             "roster.dat.bak.tmp", "report.txt", "xroster.dat"})
        EXPECT_FALSE(isGameFileName(name)) << name;
}
