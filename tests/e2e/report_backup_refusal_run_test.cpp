// The real program never writes a report over a backup of the roster or the roster, whatever it is
// called, and never takes away a name that stood before the report was asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/binary_run.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

// Each case offers one forbidden path and then report.txt, so a run shows both the refusal and
// that the program still takes a good path afterwards.
TEST(ReportBackupRefusalRun, EveryBackupFileIsRefusedByNameOrByWhatItIs) {
    const std::string backup = "the backup a player restores from";
    struct Case {
        const char* path;
        bool backupThere;
    };
    // Names of the backup's pattern are refused even where no such file exists. The links have
    // harmless names, so only what they lead to, or share their contents with, can give them away.
    const Case cases[] = {
        {"roster.dat.bak", true},           {"./roster.dat.bak", true},
        {"roster.dat.bak", false},          {".roster.dat.bak.tmp-Zz9Yy8", false},
        {"roster.dat.bak.9", false},        {"link-to-backup.txt", true},
        {"hard-link-to-backup.txt", true},  {"dangling-link.txt", false},
        {"hard-link-to-roster.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TempFolder folder;
        writeFileBytes(folder / "roster.dat", noiseRoster(73));
        if (c.backupThere) {
            writeFileBytes(folder / "roster.dat.bak", backup);
            std::filesystem::create_symlink("roster.dat.bak", folder / "link-to-backup.txt");
            std::filesystem::create_hard_link(folder / "roster.dat.bak", folder / "hard-link-to-backup.txt");
        }
        // The target does not exist: a report written through this link would create it, which is
        // checked for below.
        std::filesystem::create_symlink(".roster.dat.bak.tmp-Aa1Bb2", folder / "dangling-link.txt");
        std::filesystem::create_hard_link(folder / "roster.dat", folder / "hard-link-to-roster.txt");

        // The empty line stands between the refused path and the second answer.
        const BinaryRun run = runBinary(folder.dir, std::string("C\n2\nD\n") + c.path + "\n\nreport.txt\nQ\n");
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.output.find("Report not written: that path names one of the game's own files."),
                  std::string::npos);
        if (c.backupThere) {
            EXPECT_EQ(readFileBytes(folder / "roster.dat.bak"), backup);
        } else {
            // With no backup at the start, the refused path must not have been created either.
            EXPECT_FALSE(std::filesystem::exists(folder / "roster.dat.bak"));
        }
        EXPECT_FALSE(std::filesystem::exists(folder / ".roster.dat.bak.tmp-Zz9Yy8"));
        EXPECT_FALSE(std::filesystem::exists(folder / ".roster.dat.bak.tmp-Aa1Bb2"));
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / "report.txt"));
        // A refusal takes away only what the report made: every name that stood stands still.
        EXPECT_EQ(readFileBytes(folder / "hard-link-to-roster.txt"), noiseRoster(73));
        // is_symlink looks at the link itself; exists would follow it and report false for a
        // dangling one.
        EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling-link.txt"));
        // These two names are made only in the cases that start with a backup.
        if (c.backupThere) {
            EXPECT_TRUE(std::filesystem::is_symlink(folder / "link-to-backup.txt"));
            EXPECT_EQ(readFileBytes(folder / "hard-link-to-backup.txt"), backup);
        }
    }
}
