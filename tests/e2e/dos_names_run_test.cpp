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

// The names in folder.
std::set<std::string> namesIn(const TempFolder& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.dir))
        names.insert(entry.path().filename().string());
    return names;
}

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

} // namespace

TEST(DosNamesRun, AFolderInCapitalsIsLoadedSavedBackedUpAndExportedToUnderItsOwnNames) {
    TempFolder folder;
    const std::string original = dosRoster();
    writeFileBytes(folder / "ROSTER.DAT", original);
    writeFileBytes(folder / "VARNOK.DAT", std::string(PHOENIX_PROBE_SIZE + 1, '\0'));

    // Slot 2's rank to CPT and saved; wingman B of pilot 1 exported; quit.
    const BinaryRun run = runBinary(folder.dir, "A\n2\nR\n8\nE\nY\nB\n1\nE\nB\n\nQ\nQ\n");
    ASSERT_EQ(run.status, 0) << run.errors << run.output;
    EXPECT_EQ(run.errors, "");
    EXPECT_NE(run.output.find("Number of phoenixes:"), std::string::npos) << "VARNOK.DAT's size was read";
    EXPECT_NE(run.output.find("Wingman exported..."), std::string::npos);

    std::string saved = original;
    setSlotByte(saved, EDITED_SLOT, RANK_OFFSET, 7);
    EXPECT_TRUE(readFileBytes(folder / "ROSTER.DAT") == saved);
    EXPECT_TRUE(readFileBytes(folder / "ROSTER.DAT.bak") == original);
    EXPECT_TRUE(readFileBytes(folder / "VNOKWING.DAT").starts_with("Capsman\r\n"));
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"ROSTER.DAT", "ROSTER.DAT.bak", "VARNOK.DAT", "VNOKWING.DAT"}));
}

TEST(DosNamesRun, AReportIsRefusedUnderAGameFilesNameInAnyCase) {
    TempFolder folder;
    const std::string original = dosRoster();
    writeFileBytes(folder / "ROSTER.DAT", original);

    // Each refused path, then Enter, then the next; the last one is written.
    const std::string refused[] = {"roster.dat", "vnokwing.dat", "Varnok.Dat", "roster.dat.bak.3", ".roster.dat.bak.Aa1Bb2"};
    std::string input = "C\n2\nD\n";
    for (const std::string& path : refused)
        input += path + "\n\n";
    const BinaryRun run = runBinary(folder.dir, input + "report.txt\nQ\n");
    ASSERT_EQ(run.status, 0) << run.errors;

    std::size_t refusals = 0;
    const std::string refusal = "Report not written: that path names one of the game's own files.";
    for (std::size_t at = run.output.find(refusal); at != std::string::npos; at = run.output.find(refusal, at + 1))
        ++refusals;
    EXPECT_EQ(refusals, std::size(refused));
    EXPECT_TRUE(readFileBytes(folder / "ROSTER.DAT") == original);
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"ROSTER.DAT", "VNOKWING.DAT", "report.txt"}));
}

TEST(DosNamesRun, TwoRostersInOtherCasesStopTheProgramNamingThemBeforeAnythingIsMade) {
    TempFolder folder;
    writeFileBytes(folder / "ROSTER.DAT", dosRoster());
    writeFileBytes(folder / "Roster.Dat", dosRoster());

    const BinaryRun run = runBinary(folder.dir, "Q\n");
    EXPECT_EQ(run.status, ENOTUNIQ);
    EXPECT_EQ(run.errors, "Runtime error " + std::to_string(ENOTUNIQ) +
                              ": more than one file could be roster.dat: ./ROSTER.DAT, ./Roster.Dat\n");
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"ROSTER.DAT", "Roster.Dat"}));
}
