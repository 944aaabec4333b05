// The real program when the reader of its output has gone away: the editor in line mode, and the
// commands.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <iterator>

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

TEST(BrokenPipeRun, ACommandWhoseReaderHasGoneEndsBySigpipeSilentlyLeavingNothingBehind) {
    TempFolder folder;
    const std::string roster = noiseRoster(8);
    writeFileBytes(folder / "roster.dat", roster);
    for (const Sigpipe sigpipe : {Sigpipe::byDefault, Sigpipe::ignored})
        for (const std::vector<std::string>& words :
             std::vector<std::vector<std::string>>{{"dump"}, {"list"}, {"diff", "-"}, {"schema"}}) {
            SCOPED_TRACE(words.front() + (sigpipe == Sigpipe::ignored ? ", SIGPIPE ignored" : ""));
            const BinaryRun run = runBinaryWithoutReader(folder.dir, noiseRoster(2), words, sigpipe);
            EXPECT_EQ(run.signal, SIGPIPE);
            EXPECT_EQ(run.errors, "");
            EXPECT_EQ(readFileBytes(folder / "roster.dat"), roster);
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.dir), {}), 1);
        }
}
