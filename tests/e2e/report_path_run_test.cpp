// A report path that cannot take the report is told to the player and asked for again; it never
// ends the program, and a line longer than an answer is never cut into another name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "support/binary_run.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

const std::string PATH_QUESTION = "Please type in a path and name for the output file.";

// HOME set to a folder of the test's own while it lives.
struct HomeFolder {
    TempFolder folder;
    std::string before = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    HomeFolder() { ::setenv("HOME", folder.dir.c_str(), 1); }
    ~HomeFolder() { ::setenv("HOME", before.c_str(), 1); }
    HomeFolder(const HomeFolder&) = delete;
    HomeFolder& operator=(const HomeFolder&) = delete;
};

}  // namespace

TEST(ReportPathRun, APathThatCannotTakeTheReportIsToldAndAskedForAgainAndTildeIsTheHomeFolder) {
    TempFolder folder;
    writeFileBytes(folder / "roster.dat", noiseRoster(5));
    HomeFolder home;
    std::string longName;
    for (int i = 0; i < 190; ++i)
        longName += "\u00e9";  // two bytes each in the file system's encoding: too long a name
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {"nodir/r.txt", "Report not written: nodir/r.txt: No such file or directory."},
        {".", "Report not written: .: Is a directory."},
        {"/dev/null", "Report not written: /dev/null: Not a regular file."},
        {"/proc/version", "Report not written: /proc/version: Not a regular file."},
        {"roster.dat/r.txt", "Report not written: roster.dat/r.txt: Not a directory."},
        {longName, "File name too long."},
        // 304 characters: its first 255 would name the file "rrrrrrrrrrrrrrr".
        {[] {
             std::string path;
             for (int i = 0; i < 120; ++i)
                 path += "./";
             return path + std::string(60, 'r') + ".txt";
         }(),
         "Report not written: a path holds at most 255 characters."},
    };
    std::string input = "c\n2\nd\n";
    for (const auto& c : cases)
        input += c.path + "\n\n";
    input += "~/report.txt\nq\n";

    BinaryRun run = runBinary(folder.dir, input);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "varnok-roster: wrote the record of pilot \"Pilot 2\" in slot 2 to " +
                              (home.folder / "report.txt").string() + "\n");
    for (const auto& c : cases)
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.message;
    // The question after the destination, after each refusal, and once more for the home folder.
    EXPECT_EQ(countOf(run.output, PATH_QUESTION), 2 * std::size(cases) + 1);
    EXPECT_EQ(namesIn(folder.dir), (std::set<std::string>{"roster.dat", "vnokwing.dat"}));
    const std::string report = readFileBytes(home.folder / "report.txt");
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 15);
}
