// An exchange file of a million entries is paged through with no more than a page of names held,
// and a page costs no more to read than in a file of a thousand entries.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

// The bytes this process has read so far, by any read call.
long bytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

// Imports from page 2 of an exchange file of `entries` entries "E1" onwards. Says how the run
// ended, whether memory stayed flat, how many bytes it read and the screen of page 2.
std::string importFromPageTwo(int entries) {
    ScriptedSession session;
    writeFileBytes(session.folder / "roster.dat", noiseRoster(11));
    {
        std::ofstream file(session.folder / "vnokwing.dat", std::ios::binary);
        for (int k = 1; k <= entries; ++k)
            file << "E" << k << "\n\n\n\n\n\n\n\n\n\n\n";
    }
    session.type({"b", "1", "i", "a", "+", "q", "q", "q"});
    return inChild([&] {
        const long memoryBefore = residentPeakKb();
        const long readBefore = bytesReadSoFar();
        const int status = session.run();
        const long read = bytesReadSoFar() - readBefore;
        const long grown = residentPeakKb() - memoryBefore;
        std::string report = "status " + std::to_string(status);
        report += grown < 16 * 1024 ? "; memory flat" : "; memory grew by " + std::to_string(grown) + " kB";
        report += "; read " + std::to_string(read);
        for (const std::string& row : screenRows(session.afterTyping(5)))
            report += "\n" + row;
        return report;
    });
}

// The number after "; read " in a report.
long bytesReadIn(const std::string& report) {
    std::istringstream in(report.substr(report.find("; read ") + 7));
    long bytes = -1;
    in >> bytes;
    return bytes;
}

}  // namespace

TEST(WingmanImportManyEntries, APageOfAMillionEntriesCostsWhatAPageOfAThousandDoes) {
    const std::string thousand = importFromPageTwo(1'000);
    const std::string million = importFromPageTwo(1'000'000);

    std::string expected = "status 0; memory flat; read " + std::to_string(bytesReadIn(million)) +
                           "\n\n\nWhich wingman do you want to import from disk?\nWingmen names:";
    for (int k = 17; k <= 32; ++k)
        expected += "\n" + std::string(1, static_cast<char>('A' + k - 17)) + ". E" + std::to_string(k);
    expected += "\nQuit\n+. Next page of entries (this is page 2)\n\n-->";
    EXPECT_EQ(million, expected);
    // Both read the roster and a chunk of the exchange file for each page shown.
    EXPECT_GT(bytesReadIn(thousand), 0);
    EXPECT_LE(bytesReadIn(million), 2 * bytesReadIn(thousand)) << "a thousand entries: " << thousand;
}
