// The real program exporting wingmen: copies of it writing to one exchange file at the same time
// must land every entry whole, on its own eleven lines, to import back as the wingman exported; a
// file a DOS editor left ending with end-of-file marks takes the entry in the marks' place.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/interruption.h"
#include "roster/roster_file.h"
#include "roster/roster_layout.h"
#include "support/binary_run.h"
#include "support/exchange_entry.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

constexpr int COPIES = 6;
constexpr int EXPORTS_EACH = 400;
constexpr std::string_view WINGMAN_LETTERS = "ABCD";

const std::string BEFORE = entry({"Before", "CPT", "@", "@", "@", "@", "@", "@", "@", "@", "This is your picture"});

// What copy `copy` types: pilot copy + 1, then its four wingmen in turn, EXPORTS_EACH times in all.
std::string exportingInput(int copy) {
    std::string input = "B\n" + std::to_string(copy + 1) + "\nE\n";
    for (int n = 0; n < EXPORTS_EACH; ++n)
        input += std::string(1, WINGMAN_LETTERS[static_cast<std::size_t>(n % 4)]) + "\n\n";
    return input + "Q\nQ\n";
}

// A roster whose wingmen all have medal counts the exchange file can hold.
std::string exchangeableRoster() {
    std::string roster = noiseRoster(7);
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        for (int w = 0; w < 4; ++w)
            for (int m = 0; m < 8; ++m)
                setWingmanByte(roster, slot, w, WINGMAN_MEDALS_OFFSET + m, static_cast<std::uint8_t>(m + w));
    return roster;
}

}  // namespace

TEST(ConcurrentExportRun, CopiesExportingTogetherLeaveEveryEntryWholeAndImportable) {
    TempFolder folder;
    writeFileBytes(folder / "roster.dat", exchangeableRoster());
    writeFileBytes(folder / "vnokwing.dat", BEFORE);

    std::vector<BinaryRun> runs(COPIES);
    std::vector<std::thread> copies;
    for (int copy = 0; copy < COPIES; ++copy)
        copies.emplace_back(
            [&, copy] { runs[static_cast<std::size_t>(copy)] = runBinary(folder.dir, exportingInput(copy)); });
    for (std::thread& copy : copies)
        copy.join();
    for (const BinaryRun& run : runs) {
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.output.find("not exported"), std::string::npos);
    }

    // Every entry imports back as one of the wingmen exported, each as often as it was exported.
    const GameFolder game = gameFolderAt(folder.dir);
    std::map<std::string, int> imported;
    NoInterrupts none;
    const std::vector<ListedEntry> entries = listedEntries(game);
    ASSERT_EQ(entries.size(), 1u + COPIES * EXPORTS_EACH);
    for (const ListedEntry& listed : entries) {
        WingmanTable table{};
        const EntryReading reading = readWingman(game, listed, table, 0, none);
        ASSERT_TRUE(reading.valid()) << "entry at byte " << listed.place << ": refusal "
                                     << static_cast<int>(reading.refusal);
        imported[nameText(table[0].name) + "/" + table[0].rank] += 1;
    }
    std::map<std::string, int> exported{{"Before/CPT", 1}};
    for (int copy = 0; copy < COPIES; ++copy) {
        PilotRecord pilot;
        WingmanTable wingmen;
        NoInterrupts noInterrupts;
        loadPilot(game, copy, pilot, wingmen, noInterrupts);
        for (const WingmanRecord& wingman : wingmen)
            exported[nameText(wingman.name) + "/" + wingman.rank] += EXPORTS_EACH / 4;
    }
    EXPECT_EQ(imported, exported);
}

TEST(ConcurrentExportRun, AnExportWritesItsEntryInPlaceOfTheEndOfFileMarksThatEndTheFile) {
    // Wingman B of pilot 1 as an entry of its own.
    PilotRecord pilot;
    WingmanTable wingmen;
    TempFolder alone;
    writeFileBytes(alone / "roster.dat", exchangeableRoster());
    NoInterrupts noInterrupts;
    loadPilot(gameFolderAt(alone.dir), 0, pilot, wingmen, noInterrupts);
    WingmanTable exported{};
    exported[0] = wingmen[1];
    writeFileBytes(alone / "vnokwing.dat", "");
    appendWingman(gameFolderAt(alone.dir), exported, 0);
    const std::string written = readFileBytes(alone / "vnokwing.dat");
    ASSERT_TRUE(written.starts_with(nameText(wingmen[1].name) + "\r\n")) << written;

    const struct {
        std::string before;
        std::string after;
    } cases[] = {
        {BEFORE + "\x1A", BEFORE + written},
        {BEFORE + "\x1A\x1A", BEFORE + written},
        {BEFORE + "\x1A\x1A\x1A", BEFORE + written},
        {BEFORE + "\x1A" + "Note\r\n", BEFORE + "\x1A" + "Note\r\n" + written},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        writeFileBytes(folder / "roster.dat", exchangeableRoster());
        writeFileBytes(folder / "vnokwing.dat", c.before);
        const BinaryRun run = runBinary(folder.dir, "B\n1\nE\nB\n\nQ\nQ\n");
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.output.find("Wingman exported..."), std::string::npos) << c.before.size();
        EXPECT_EQ(readFileBytes(folder / "vnokwing.dat"), c.after) << c.before.size();
    }
}
