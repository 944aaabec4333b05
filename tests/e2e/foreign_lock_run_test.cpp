// The real program under another program's lock on roster.dat held for the whole run: the pilot
// list and a load read all the same, and a save refuses and keeps the edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/binary_run.h"
#include "support/foreign_lock.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

TEST(ForeignLockRun, ThePilotListAndALoadReadWithoutTheLockAndASaveKeepsItsEdits) {
    TempFolder folder;
    std::string roster = noiseRoster(75);
    setPilotName(roster, 1, "Locked Out");
    setSlotByte(roster, 1, RANK_OFFSET, 2);
    writeFileBytes(folder / "roster.dat", roster);
    ForeignLock other(folder / "roster.dat");

    // Pick slot 2, rank CPT, save (refused, Enter), leave the editor without saving, quit.
    const BinaryRun run = runBinary(folder.dir, "A\n2\nR\n8\nE\nY\n\nQ\nQ\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    const std::vector<std::string> dumps = screenDumps(run.output);
    const auto refused = std::find_if(dumps.begin(), dumps.end(), [](const std::string& dump) {
        return dump.find("Pilot not saved: roster.dat is locked by another program.") != std::string::npos;
    });
    ASSERT_NE(refused, dumps.end()) << run.output;
    ASSERT_NE(refused + 1, dumps.end());
    EXPECT_TRUE(refused[1].starts_with("Name/Rank : CPT  Locked Out")) << refused[1];
    EXPECT_TRUE(readFileBytes(folder / "roster.dat") == roster);
}
