// The real program in line mode when the reader of its screen dumps has gone away.
#include <gtest/gtest.h>

#include "support/binary_run.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

TEST(BrokenPipeRun, AFailedScreenWriteStopsWithRuntimeError32AndSavesNothing) {
    TempFolder folder;
    const std::string roster = noiseRoster(8);
    writeFileBytes(folder / "roster.dat", roster);
    // The program must keep itself alive: it does not get a SIGPIPE already ignored.
    const BinaryRun run = runBinaryWithoutReader(folder.dir, "A\n2\nR\n8\nE\nY\nQ\n", {}, Sigpipe::byDefault);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 32);
    EXPECT_EQ(run.errors, "Runtime error 32: cannot write the screen (Broken pipe)\n");
    EXPECT_EQ(readFileBytes(folder / "roster.dat"), roster);
}
