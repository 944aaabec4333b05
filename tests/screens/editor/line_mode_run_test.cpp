/*
 * Runs the built executable as a child process and checks what it prints and saves when its
 * standard input and output are pipes. runBinary sends the input and collects the output and exit
 * status; screenDumps cuts the output into screens. The test then compares rows of these screens,
 * and finally the bytes of roster.dat, with what the typed lines should lead to.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "tui/line_terminal.h"
#include "screens/editor/editor_fixture.h"

using namespace varnok;

namespace {

// What the real program wrote and how it ended.
struct BinaryRun {
    std::string output;
    int status = -1;
};

// Runs the built program in folder with its standard input and output on pipes.
BinaryRun runBinary(const std::filesystem::path& folder, const std::string& input) {
    int toChild[2];
    int fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
        throw std::runtime_error("pipe");
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(toChild[0], STDIN_FILENO);
        ::dup2(fromChild[1], STDOUT_FILENO);
        ::close(toChild[0]);
        ::close(toChild[1]);
        ::close(fromChild[0]);
        ::close(fromChild[1]);
        // The program works on the roster.dat of its current folder. If chdir or execl fails, the
        // child falls through to exit code 127 and does not go on running the tests.
        if (::chdir(folder.c_str()) == 0)
            ::execl(VARNOK_BINARY, VARNOK_BINARY, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    // The input is far smaller than a pipe's buffer: writing it all first cannot block.
    EXPECT_EQ(::write(toChild[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(toChild[1]);
    BinaryRun run;
    char buffer[4096];
    // End of file arrives only when no write end is left open, which is why the parent closed its
    // own copy of fromChild[1] above.
    for (;;) {
        ssize_t got = ::read(fromChild[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        run.output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fromChild[0]);
    // Waiting comes after reading: a child blocked on a full output pipe would never exit.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and is reported as -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The screen dumps of a run, in order.
std::vector<std::string> screenDumps(const std::string& output) {
    std::vector<std::string> dumps;
    const std::string separator = std::string(SCREEN_DUMP_SEPARATOR) + "\n";
    // A separator ends each dump, so text after the last one is left out: with S as the separator,
    // aSbSc gives a and b.
    for (std::size_t start = 0, end; (end = output.find(separator, start)) != std::string::npos;
         start = end + separator.size())
        dumps.push_back(output.substr(start, end - start));
    return dumps;
}

std::string dumpOf(const std::vector<std::string>& rows) {
    std::string text;
    // Missing rows become empty lines, since a dump has SCREEN_ROWS lines however little it shows.
    for (int row = 0; row < SCREEN_ROWS; ++row)
        text += (row < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row)] : "") + "\n";
    return text;
}

} // namespace

TEST(EditorLineModeRun, TheRealProgramChangesTheRankToCptAndSavesIt) {
    TempFolder folder;
    std::string roster = editorRoster();
    setSlotByte(roster, EDITED_SLOT, RANK_OFFSET, 2);
    writeFileBytes(folder / "roster.dat", roster);

    BinaryRun run = runBinary(folder.dir, "A\n2\nR\n8\nE\nY\nQ\n");
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> dumps = screenDumps(run.output);
    // Seven input lines answer seven screens, and the farewell is the eighth.
    ASSERT_EQ(dumps.size(), 8u);
    // Main menu, pilot list, pilot screen (WO2), rank editor, pilot screen (CPT), confirmation,
    // main menu, farewell.
    EXPECT_EQ(dumps[2].substr(0, dumps[2].find('\n')), "Name/Rank : WO2  Smith");
    EXPECT_EQ(dumps[3].substr(0, dumps[3].find('\n')), "Valid ranks");
    EXPECT_EQ(dumps[4].substr(0, dumps[4].find('\n')), "Name/Rank : CPT  Smith");
    EXPECT_EQ(dumps[6], dumps[0]);
    std::vector<std::string> farewell(14, "");
    farewell.push_back("    Now exiting the VARNOK Roster Editor...");
    EXPECT_EQ(dumps[7], dumpOf(farewell));

    std::string expected = roster;
    setSlotByte(expected, EDITED_SLOT, RANK_OFFSET, 7);
    EXPECT_EQ(readFileBytes(folder / "roster.dat"), expected);
}
