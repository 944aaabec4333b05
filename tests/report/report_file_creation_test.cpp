// A report path that is refused leaves the folders as they were: no game file is made on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "report/pilot_report.h"
#include "support/scripted_session.h"
#include "support/working_directory.h"

using namespace varnok;

TEST(ReportFileCreation, APathToAGameFileThatIsNotThereIsRefusedWithoutCreatingIt) {
    const struct {
        std::string path;
        ReportRefusal refusal;
        std::set<std::string> after;
    } cases[] = {
        {"varnok.dat", ReportRefusal::gameFile, {"roster.dat", "to-game", "to-new"}},
        {"./vnokwing.dat", ReportRefusal::gameFile, {"roster.dat", "to-game", "to-new"}},
        {"to-game", ReportRefusal::gameFile, {"roster.dat", "to-game", "to-new"}},
        {"report.txt", ReportRefusal::none, {"roster.dat", "to-game", "to-new", "report.txt"}},
        {"to-new", ReportRefusal::none, {"roster.dat", "to-game", "to-new", "new.txt"}},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        writeFileBytes(folder / "roster.dat", "roster");
        // Links that point at nothing yet: at the missing simulation file, and at a new file of the player's.
        std::filesystem::create_symlink("varnok.dat", folder / "to-game");
        std::filesystem::create_symlink("new.txt", folder / "to-new");
        WorkingDirectory startedIn(folder.dir);
        EXPECT_EQ(writeReportLines(gameFolderAt(folder.dir), c.path, PilotRecord{}, WingmanTable{}).refusal, c.refusal)
            << c.path;
        EXPECT_EQ(namesIn(folder.dir), c.after) << c.path;
        EXPECT_EQ(readFileBytes(folder / "roster.dat"), "roster") << c.path;
    }
}
