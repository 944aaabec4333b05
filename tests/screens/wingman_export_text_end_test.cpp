// An exchange file left ending with an end-of-file mark takes no entry: readers that stop at the
// mark would never see it.
#include <gtest/gtest.h>

#include <string>

#include "roster/roster_layout.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

TEST(WingmanExportTextEnd, AnExchangeFileEndingWithAnEndOfFileMarkIsLeftAsItWasAndThePlayerIsTold) {
    ScriptedSession session;
    std::string roster = noiseRoster(11);
    for (int m = 0; m < 8; ++m)
        setWingmanByte(roster, 0, 3, WINGMAN_MEDALS_OFFSET + m, 0);
    writeFileBytes(session.folder / "roster.dat", roster);
    writeFileBytes(session.folder / "vnokwing.dat", "Old\r\n\x1A");
    session.type({"b", "1", "e", "d", "", "q", "q"});
    EXPECT_EQ(session.run(), 0);

    const Screen& refused = session.afterTyping(4);
    EXPECT_EQ(rowText(refused, 12), "---> d");
    EXPECT_EQ(rowText(refused, 13), "Wingman not exported: vnokwing.dat ends with an end-of-file mark (byte 26).");
    EXPECT_EQ(rowText(refused, 14), "Please hit <Enter> to continue...");
    EXPECT_EQ(rowText(session.afterTyping(5), 11), "Which wingman do you want to export?");
    EXPECT_EQ(readFileBytes(session.folder / "vnokwing.dat"), "Old\r\n\x1A");
    EXPECT_EQ(readFileBytes(session.folder / "roster.dat"), roster);
}
