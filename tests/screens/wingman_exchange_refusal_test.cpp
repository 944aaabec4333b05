// Wingmen and entries the exchange refuses, and what the player is told about them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/exchange_file.h"
#include "roster/roster_layout.h"
#include "support/exchange_entry.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

// SetUp clears the medals of the first pilot's four wingmen in memory, so the noise there cannot
// affect an exchange. Nothing is on disk until a test writes the roster, which it has to do before
// it runs the session.
struct ExchangeRefusal : ::testing::Test {
    ScriptedSession session;
    std::string roster = noiseRoster(11);
    void SetUp() override {
        for (int w = 0; w < 4; ++w)
            for (int m = 0; m < 8; ++m)
                setWingmanByte(roster, 0, w, WINGMAN_MEDALS_OFFSET + m, 0);
    }
};

}  // namespace

TEST_F(ExchangeRefusal, AWingmanWithNoLabelOrAnEndOfFileInItsNameIsNotExported) {
    // Rank 12 and face 30 have no label to write into an entry, and the byte 1A in the third name
    // is the end-of-file character.
    setWingmanByte(roster, 0, 0, WINGMAN_RANK_OFFSET, 12);
    setWingmanByte(roster, 0, 1, WINGMAN_FACE_OFFSET, 30);
    setWingmanName(roster, 0, 2, "Ng\x1A");
    writeFileBytes(session.folder / "roster.dat", roster);
    // The b, 1 and e lead to the export. Each wingman letter is followed by an empty line for its
    // message, so the refusals show at reads 4, 6 and 8.
    session.type({"b", "1", "e", "a", "", "b", "", "c", "", "q", "q"});
    EXPECT_EQ(session.run(), 0);
    const struct {
        std::size_t snapshot;
        std::string answer;
        std::string message;
    } refusals[] = {
        {4, "---> a", "Wingman not exported: its rank is none of the known ranks."},
        {6, "---> b", "Wingman not exported: its face is none of the known faces."},
        {8, "---> c", "Wingman not exported: its name holds a line-end or end-of-file character."},
    };
    for (const auto& r : refusals) {
        const Screen& refused = session.snapshot(r.snapshot);
        EXPECT_EQ(rowText(refused, 12), r.answer);
        EXPECT_EQ(rowText(refused, 13), r.message);
        EXPECT_EQ(rowText(refused, 14), "Please hit <Enter> to continue...");
        EXPECT_EQ(coloursAt(refused, 1, 13, 7), "LLLLLLL");
    }
    // A refused wingman leaves no part of an entry behind.
    EXPECT_EQ(readFileBytes(session.folder / "vnokwing.dat"), "");
}

TEST_F(ExchangeRefusal, AnEntryWithAnOverLongLineIsListedCutAndNotImported) {
    writeFileBytes(session.folder / "roster.dat", roster);
    const std::string file =
        entry({std::string(5000, 'x'), "MAJ", "E", "@", "A", "`", "h", "{", "\xFF", "Z", "forward  in cockpit"});
    writeFileBytes(session.folder / "vnokwing.dat", file);
    // After the i, the first a picks the wingman and the second the entry.
    session.type({"b", "1", "i", "a", "a", "", "q", "q"});
    EXPECT_EQ(session.run(), 0);
    // "A. " and 4096 characters of the name fill 51 rows and 19 cells: the list scrolls by them.
    const std::string fullRow(80, 'x');
    // Of the 51 full rows 21 are still visible; with the 19-cell rest, Quit, a blank row and the
    // arrow they fill all 25 rows.
    std::vector<std::string> listed(21, fullRow);
    listed.insert(listed.end(), {std::string(19, 'x'), "Quit", "", "-->"});
    EXPECT_EQ(screenRows(session.snapshot(4)), listed);
    // The refusal scrolls the screen by three: two rows for its text and a blank one at the
    // bottom, so 18 full rows remain.
    std::vector<std::string> refused(18, fullRow);
    refused.insert(refused.end(), {std::string(19, 'x'), "Quit", "", "--> a",
                                   "Entry not imported: one of its lines is longer than 4096 characters.",
                                   "Please hit <Enter> to continue..."});
    EXPECT_EQ(screenRows(session.snapshot(5)), refused);
    // The wingman keeps the old name, so the refused entry has not reached the table in memory
    // either.
    EXPECT_EQ(rowText(session.snapshot(6), 4), "A. WingA");
    EXPECT_EQ(readFileBytes(session.folder / "roster.dat"), roster);
}
