// The real program on a game folder copied from DOS, whose files are named in capitals: it finds
// them, and the files it makes take their case.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>

#include "roster/game_folder.h"
#include "support/binary_run.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

constexpr int EDITED_SLOT = 1;
constexpr int EXPORTED_WINGMAN = 1;

// A roster whose slot 2 holds rank WO2, so that a rank edit changes it, and whose pilot 1 has a
// wingman B the exchange file can hold.
std::string dosRoster() {
    std::string roster = noiseRoster(77);
    setSlotByte(roster, EDITED_SLOT, RANK_OFFSET, 2);
    setWingmanName(roster, 0, EXPORTED_WINGMAN, "Capsman");
    for (int m = 0; m < 8; ++m)
        setWingmanByte(roster, 0, EXPORTED_WINGMAN, WINGMAN_MEDALS_OFFSET + m, 1);
    return roster;
}

}  // namespace

TEST(DosNamesRun, AFolderInCapitalsIsLoadedSavedBackedUpAndExportedToUnderItsOwnNames) {
    TempFolder folder;
    const std::string original = dosRoster();
    writeFileBytes(folder / "ROSTER.DAT", original);
    writeFileBytes(folder / "VARNOK.DAT", std::string(PHOENIX_PROBE_SIZE + 1, '\0'));

    // Slot 2's rank to CPT and saved; wingman B of pilot 1 exported; quit.
    const BinaryRun run = runBinary(folder.dir, "A\n2\nR\n8\nE\nY\nB\n1\nE\nB\n\nQ\nQ\n");
    ASSERT_EQ(run.status, 0) << run.errors << run.output;
    // The shell is told the files under their own names too.
    EXPECT_EQ(run.errors,
              "varnok-roster: saved pilot \"Pilot 2\" in slot 2; backup: ROSTER.DAT.bak\n"
              "varnok-roster: exported wingman B \"Capsman\" of pilot \"Pilot 1\" in slot 1 to VNOKWING.DAT\n");
    EXPECT_NE(run.output.find("Number of phoenixes:"), std::string::npos) << "VARNOK.DAT's size was read";
    EXPECT_NE(run.output.find("Wingman exported..."), std::string::npos);

    std::string saved = original;
    setSlotByte(saved, EDITED_SLOT, RANK_OFFSET, 7);
    EXPECT_TRUE(readFileBytes(folder / "ROSTER.DAT") == saved);
    EXPECT_TRUE(readFileBytes(folder / "ROSTER.DAT.bak") == original);
    EXPECT_TRUE(readFileBytes(folder / "VNOKWING.DAT").starts_with("Capsman\r\n"));
    EXPECT_EQ(namesIn(folder.dir),
              (std::set<std::string>{"ROSTER.DAT", "ROSTER.DAT.bak", "VARNOK.DAT", "VNOKWING.DAT"}));
}

TEST(DosNamesRun, AReportIsRefusedUnderAGameFilesNameInAnyCase) {
    TempFolder folder;
    const std::string original = dosRoster();
    writeFileBytes(folder / "ROSTER.DAT", original);

    // Each refused path, then Enter, then the next; the last one is written.
    const std::string refused[] = {"roster.dat", "vnokwing.dat", "Varnok.Dat", "roster.dat.bak.3",
                                   ".roster.dat.bak.tmp-Aa1Bb2"};
    std::string input = "C\n2\nD\n";
    for (const std::string& path : refused)
        input += path + "\n\n";
    const BinaryRun run = runBinary(folder.dir, input + "report.txt\nQ\n");
    ASSERT_EQ(run.status, 0) << run.errors;

    const std::size_t refusals =
        countOf(run.output, "Report not written: that path names one of the game's own files.");
    EXPECT_EQ(refusals, std::size(refused));
    EXPECT_TRUE(readFileBytes(folder / "ROSTER.DAT") == original);
    EXPECT_EQ(namesIn(folder.dir), (std::set<std::string>{"ROSTER.DAT", "VNOKWING.DAT", "report.txt"}));
}

TEST(DosNamesRun, TwoRostersInOtherCasesStopTheProgramNamingThemBeforeAnythingIsMade) {
    TempFolder folder;
    writeFileBytes(folder / "ROSTER.DAT", dosRoster());
    writeFileBytes(folder / "Roster.Dat", dosRoster());

    const BinaryRun run = runBinary(folder.dir, "Q\n");
    EXPECT_EQ(run.status, ENOTUNIQ);
    EXPECT_EQ(run.errors, "Runtime error " + std::to_string(ENOTUNIQ) +
                              ": more than one file could be roster.dat: ./ROSTER.DAT, ./Roster.Dat\n");
    EXPECT_EQ(namesIn(folder.dir), (std::set<std::string>{"ROSTER.DAT", "Roster.Dat"}));
}

TEST(DosNamesRun, EveryCommandWorksOnAFolderInCapitals) {
    TempFolder folder;
    const std::string original = dosRoster();
    writeFileBytes(folder / "ROSTER.DAT", original);
    const auto command = [&](const std::vector<std::string>& arguments, const std::string& input = "") {
        std::vector<std::string> words{"-C", folder.dir.string()};
        words.insert(words.end(), arguments.begin(), arguments.end());
        return runBinary(folder.dir, input, words);
    };

    for (const std::vector<std::string>& reading : {std::vector<std::string>{"list"}, {"show", "2"}, {"dump", "2"}}) {
        SCOPED_TRACE(reading.front());
        const BinaryRun run = command(reading);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
    }
    ASSERT_EQ(command({"set", "2", "rank=CPT"}).status, 0);
    std::string saved = original;
    setSlotByte(saved, EDITED_SLOT, RANK_OFFSET, 7);
    EXPECT_TRUE(readFileBytes(folder / "ROSTER.DAT") == saved);
    EXPECT_TRUE(readFileBytes(folder / "ROSTER.DAT.bak") == original);
    const BinaryRun renamed = command({"apply"}, "{\"pilots\": [{\"slot\": 1, \"name\": \"Capsule\"}]}");
    EXPECT_EQ(renamed.status, 0) << renamed.errors;
    EXPECT_EQ(command({"list"}).output.substr(0, 11), "1  Capsule\n");
    saved = readFileBytes(folder / "ROSTER.DAT");
    ASSERT_EQ(command({"restore"}).status, 0);
    // The rename is undone; the backups are the renamed roster, then the one before it, then the first.
    EXPECT_TRUE(readFileBytes(folder / "ROSTER.DAT.bak") == saved);
    EXPECT_EQ(command({"diff", "--backup", "1"}).status, 0);
    EXPECT_EQ(command({"diff", "--backup", "2"}).output, "slot 2 rank: \"WO2\" -> \"CPT\"\n");
    EXPECT_EQ(namesIn(folder.dir),
              (std::set<std::string>{"ROSTER.DAT", "ROSTER.DAT.bak", "ROSTER.DAT.bak.1", "ROSTER.DAT.bak.2"}));
}
