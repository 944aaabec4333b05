// The real program's backups command: when each generation was made, kept as it moves on, and
// what restoring it would change in the roster as it is now.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "roster/game_folder.h"
#include "support/binary_run.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

// 2026-01-02 03:04 UTC, and a day and an hour and a minute on for each later write.
constexpr std::time_t FIRST_WRITE = 1767323040;
constexpr std::time_t WRITE_APART = 24 * 3600 + 3600 + 60;

void setModificationTime(const std::filesystem::path& path, std::time_t seconds) {
    const std::array<timespec, 2> times{timespec{.tv_sec = seconds, .tv_nsec = 0},
                                        timespec{.tv_sec = seconds, .tv_nsec = 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times.data(), AT_SYMLINK_NOFOLLOW), 0) << path;
}

std::filesystem::path generation(const TempFolder& folder, int n) { return rosterBackupPath(folder / "roster.dat", n); }

// A game folder whose pilots in slots 2 and 3 have known names, missions and medals.
struct BackupsCommand : ::testing::Test {
    TempFolder folder;

    void SetUp() override {
        std::string roster = noiseRoster(400);
        setPilotName(roster, 0, "Ada\x1b[2JX");
        setPilotName(roster, 1, "Tomas Ruud");
        setPilotName(roster, 2, "Lena Okafor");
        writeFileBytes(folder / "roster.dat", roster);
        ASSERT_EQ(backups({"set", "--no-backup", "2", "missions=1", "medals.DFC=0"}).status, 0);
    }
    BinaryRun backups(std::vector<std::string> words = {"backups"}, const std::string& zone = "TZ=UTC0") {
        words.insert(words.begin(), {"-C", folder.dir.string()});
        return runBinary(folder.dir, "", words, {zone});
    }
    // Three writes, the backup each makes given the time of its write.
    void writeThrice() {
        const std::vector<std::vector<std::string>> writes = {
            {"set", "2", "missions=5", "medals.DFC=1"}, {"set", "3", "name=Al"}, {"set", "2", "missions=6"}};
        for (std::size_t n = 0; n < writes.size(); ++n) {
            ASSERT_EQ(backups(writes[n]).status, 0);
            setModificationTime(generation(folder, 0), FIRST_WRITE + static_cast<std::time_t>(n) * WRITE_APART);
        }
    }
};

}  // namespace

TEST_F(BackupsCommand, EachGenerationShowsWhenItWasMadeAndWhatItsRestoreWouldChange) {
    writeThrice();
    // Beside them: a folder, a backup of another size, the roster's own bytes, and a name of
    // controls as the backup holds it.
    std::filesystem::create_directory(generation(folder, 3));
    writeFileBytes(generation(folder, 4), std::string(1000, 'x'));
    setModificationTime(generation(folder, 4), FIRST_WRITE - WRITE_APART);
    std::string roster = readFileBytes(folder / "roster.dat");
    writeFileBytes(generation(folder, 5), roster);
    setModificationTime(generation(folder, 5), FIRST_WRITE - 2 * WRITE_APART);
    setPilotName(roster, 0, "Ada\x1b]0;X");
    writeFileBytes(generation(folder, 6), roster);
    setModificationTime(generation(folder, 6), FIRST_WRITE - 3 * WRITE_APART);

    const BinaryRun run = backups();
    EXPECT_EQ(run.output, "0  2026-01-04 05:06  slot 2 \"Tomas Ruud\": missions\n"
                          "1  2026-01-03 04:05  slot 2 \"Tomas Ruud\": missions; slot 3 \"Lena Okafor\": name\n"
                          "2  2026-01-02 03:04  slot 2 \"Tomas Ruud\": missions, medals.DFC, and 1 more\n"
                          "3  a folder, not a backup\n"
                          "4  2026-01-01 02:03  not the roster's size (1000 bytes, not 1740)\n"
                          "5  2025-12-31 01:02  same as the roster\n"
                          "6  2025-12-30 00:01  slot 1 \"Ada\u2190]0;X\": name\n");
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0);
    // Local time, as TZ sets it: two hours east of UTC.
    EXPECT_TRUE(backups({"backups"}, "TZ=<+02>-2").output.starts_with("0  2026-01-04 07:06  ")) << run.output;
    // What zsh and fish show beside the numbers restore takes.
    EXPECT_EQ(backups({"__backups", "--times"}).output, "0\t2026-01-04 05:06\n1\t2026-01-03 04:05\n"
                                                        "2\t2026-01-02 03:04\n4\t2026-01-01 02:03\n"
                                                        "5\t2025-12-31 01:02\n6\t2025-12-30 00:01\n");
    EXPECT_EQ(backups({"__backups"}).output, "0\n1\n2\n4\n5\n6\n");
}

TEST_F(BackupsCommand, ALineOfManyChangesEndsWithHowManyMoreThereAre) {
    std::string other = noiseRoster(401);
    setPilotName(other, 1, "Tomas Ruud");
    writeFileBytes(generation(folder, 0), other);
    setModificationTime(generation(folder, 0), FIRST_WRITE);
    const BinaryRun run = backups();
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string line = run.output.substr(0, run.output.find('\n'));
    EXPECT_TRUE(line.starts_with("0  2026-01-02 03:04  slot 1 \"")) << line;
    // Columns are characters: the bytes that begin one in UTF-8.
    EXPECT_LE(
        std::count_if(line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }),
        80)
        << line;
    EXPECT_NE(line.find(", and "), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with(" more")) << line;
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1);
}

TEST_F(BackupsCommand, NoBackupsIsOneLineOnStandardErrorAndStatusZero) {
    const BinaryRun run = backups();
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "varnok-roster: backups: " + (folder / "roster.dat").string() + " has no backups\n");
    EXPECT_EQ(run.status, 0);
}
