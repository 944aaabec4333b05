// The real program's commands as a script meets them: the status each cause ends with (as the
// shell gives it), and the first line of its message.
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>

#include "support/binary_run.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

// A command line, the shell's redirection of its descriptors, and how it ends.
struct StatusCase {
    std::string words;
    std::string redirection;
    int status;
    std::string firstLine;
};

// Redirections no shell word gives: standard output a pipe whose reader has gone before the
// command starts (as in `list | true` when true has ended first), with SIGPIPE at its default or
// ignored, as the shell hands it on.
const std::string READER_GONE = "| gone";
const std::string READER_GONE_SIGPIPE_IGNORED = "| gone, SIGPIPE ignored";
// What the shell sees of a command ended by SIGPIPE, as for git or jq: 128 + 13.
constexpr int SIGPIPE_STATUS = 141;

std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream in(line);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

BinaryRun runCase(const std::filesystem::path& folder, const StatusCase& c) {
    if (c.redirection == READER_GONE || c.redirection == READER_GONE_SIGPIPE_IGNORED)
        return runBinaryWithoutReader(folder, "", wordsOf(c.words),
                                      c.redirection == READER_GONE ? Sigpipe::byDefault : Sigpipe::ignored);
    return runBinaryRedirected(folder, c.redirection.empty() ? "</dev/null" : c.redirection, c.words);
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The status as the shell gives it: 128 + the signal's number for a run a signal ended.
int shellStatus(const BinaryRun& run) { return run.signal != 0 ? 128 + run.signal : run.status; }

}  // namespace

TEST(CommandStatusRun, EachCauseEndsWithItsStatusAndNamesItsCommand) {
    TempFolder folder;
    const StatusCase cases[] = {
        {"list", "", 0, ""},
        {"set 2 medals.DFC=300", "", 1, "varnok-roster: set: medals.DFC=300: must be 0 to 255"},
        {"dump 2 2", "", 1, "varnok-roster: dump: slot 2 is given twice"},
        {"apply", "<group.json", 1, "varnok-roster: apply: slot 2 medals=5: must be an object"},
        {"apply slot.json", "", 1, "varnok-roster: apply: slot 9: must be a slot number, 1 to 6"},
        {"apply broken.json", "", 1, "varnok-roster: apply: the input is not JSON: line 2, column 11:"},
        {"show 9", "", 2, "varnok-roster: show: there is no slot 9 (slots are 1 to 6)"},
        {"lsit", "", 2, "varnok-roster: 'lsit' is neither a command nor a folder; did you mean 'list'?"},
        {"-C empty list", "", 3,
         "varnok-roster: list: there is no roster.dat in " + (folder / "empty").string() +
             "; no game folders found; name one with -C GAME_FOLDER"},
        {"apply nofile.json", "", 3, "varnok-roster: apply: cannot open nofile.json: No such file or directory"},
        {"list", ">/dev/full", 3, "varnok-roster: list: cannot write standard output: No space left on device"},
        {"dump", ">&-", 3, "varnok-roster: dump: cannot write standard output: Bad file descriptor"},
        {"list", READER_GONE, SIGPIPE_STATUS, ""},
        {"dump", READER_GONE_SIGPIPE_IGNORED, SIGPIPE_STATUS, ""},
        {"show 2", READER_GONE, SIGPIPE_STATUS, ""},
        {"keys", READER_GONE_SIGPIPE_IGNORED, SIGPIPE_STATUS, ""},
        {"diff other.dat", READER_GONE, SIGPIPE_STATUS, ""},
        {"diff other.dat", READER_GONE_SIGPIPE_IGNORED, SIGPIPE_STATUS, ""},
        {"diff other.dat", ">/dev/full", 2,
         "varnok-roster: diff: cannot write standard output: No space left on device"},
        {"--help", READER_GONE_SIGPIPE_IGNORED, SIGPIPE_STATUS, ""},
        {"restore 4", "", 3,
         "varnok-roster: restore: ./roster.dat.bak.4: there is no such backup; nothing was written"},
        {"-C twins list", "", 3,
         "varnok-roster: list: more than one file could be roster.dat: twins/ROSTER.DAT, twins/Roster.Dat"},
        {"diff roster.dat", "", 0, ""},
        {"diff nofile", "", 2, "varnok-roster: diff: cannot open nofile: No such file or directory"},
        {"-C twins diff", "", 2,
         "varnok-roster: diff: more than one file could be roster.dat: twins/ROSTER.DAT, twins/Roster.Dat"},
    };
    writeFileBytes(folder / "roster.dat", noiseRoster(3));
    writeFileBytes(folder / "group.json", "{\"pilots\": [{\"slot\": 2, \"medals\": 5}]}");
    writeFileBytes(folder / "other.dat", noiseRoster(4));
    writeFileBytes(folder / "slot.json", "{\"pilots\": [{\"slot\": 9}]}");
    writeFileBytes(folder / "broken.json", "{\"pilots\": [\n  {\"slot\" 2}]}");
    std::filesystem::create_directory(folder / "empty");
    std::filesystem::create_directory(folder / "twins");
    writeFileBytes(folder / "twins" / "ROSTER.DAT", noiseRoster(3));
    writeFileBytes(folder / "twins" / "Roster.Dat", noiseRoster(3));
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.words + " " + c.redirection);
        const BinaryRun run = runCase(folder.dir, c);
        EXPECT_EQ(shellStatus(run), c.status) << run.errors;
        EXPECT_EQ(firstLine(run.errors), c.firstLine);
        if (c.status == SIGPIPE_STATUS) {
            EXPECT_EQ(run.errors, "");
        }
        EXPECT_EQ(readFileBytes(folder / "roster.dat"), noiseRoster(3));
    }
}
