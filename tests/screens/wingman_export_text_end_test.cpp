// An exchange file left ending with end-of-file marks takes the exported entry in place of the
// marks, so that readers that stop at the first mark see it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/interruption.h"
#include "roster/roster_layout.h"
#include "screens/pilot_list.h"
#include "support/exchange_entry.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {
// Loads in these tests never wait for another program.
NoInterrupts noInterrupts;
}  // namespace

namespace {

const std::string BEFORE = entry({"Before", "CPT", "@", "@", "@", "@", "@", "@", "@", "@", "This is your picture"});

// Exports wingman D of pilot 1 onto an exchange file holding `file`; returns the session run.
struct ExportOnto {
    ScriptedSession session;
    std::string roster = noiseRoster(11);
    explicit ExportOnto(const std::string& file) {
        for (int m = 0; m < 8; ++m)
            setWingmanByte(roster, 0, 3, WINGMAN_MEDALS_OFFSET + m, 0);
        writeFileBytes(session.folder / "roster.dat", roster);
        writeFileBytes(session.folder / "vnokwing.dat", file);
        session.type({"b", "1", "e", "d", "", "q", "q"});
        EXPECT_EQ(session.run(), 0);
        EXPECT_EQ(readFileBytes(session.folder / "roster.dat"), roster);
    }
};

}  // namespace

TEST(WingmanExportTextEnd, TheEntryTakesThePlaceOfTheMarksThatEndTheFile) {
    for (const std::string marks : {"\x1A", "\x1A\x1A", "\x1A\x1A\x1A"}) {
        ExportOnto run(BEFORE + marks);
        EXPECT_EQ(rowText(run.session.afterTyping(4), 13), "Wingman exported...") << marks.size();
        const std::string file = readFileBytes(run.session.folder / "vnokwing.dat");
        const GameFolder& game = run.session.program.folder;
        const WingmanRecord exported = loadSlot(game, 0, noInterrupts).wingmen[3];
        const std::string written =
            entry({nameText(exported.name), exported.rank, "@", "@", "@", "@", "@", "@", "@", "@", exported.face});
        EXPECT_EQ(file, BEFORE + written) << marks.size();
        EXPECT_EQ(listExchangeEntries(game), (std::vector<std::string>{"Before", nameText(exported.name)}));
        WingmanTable back{};
        ASSERT_TRUE(readWingman(game, 2, back, 0).valid());
        EXPECT_EQ(back[0], exported);
    }
}
