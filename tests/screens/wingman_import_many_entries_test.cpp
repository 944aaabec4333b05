// An exchange file of a million entries is paged through with no more than a page of names held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

TEST(WingmanImportManyEntries, EachPageIsReadAsItIsShownAndMemoryStaysFlat) {
    constexpr int ENTRIES = 1'000'000;
    ScriptedSession session;
    writeFileBytes(session.folder / "roster.dat", noiseRoster(11));
    std::string file;
    for (int k = 1; k <= ENTRIES; ++k)
        file += "E" + std::to_string(k) + "\n\n\n\n\n\n\n\n\n\n\n";
    writeFileBytes(session.folder / "vnokwing.dat", file);
    file = {};
    session.type({"b", "1", "i", "a", "+", "q", "q", "q"});

    const std::string said = inChild([&] {
        const long before = residentPeakKb();
        const int status = session.run();
        const long grown = residentPeakKb() - before;
        std::string report = "status " + std::to_string(status);
        report += grown < 16 * 1024 ? "; memory flat" : "; memory grew by " + std::to_string(grown) + " kB";
        for (const std::string& row : screenRows(session.afterTyping(5)))
            report += "\n" + row;
        return report;
    });

    std::string expected = "status 0; memory flat\n\n\nWhich wingman do you want to import from disk?\nWingmen names:";
    for (int k = 17; k <= 32; ++k)
        expected += "\n" + std::string(1, static_cast<char>('A' + k - 17)) + ". E" + std::to_string(k);
    expected += "\nQuit\n+. Next page of entries (this is page 2 of 62500)\n\n-->";
    EXPECT_EQ(said, expected);
}
