// Where the report may go and what it may hold: never over the game's own files, never into a
// pipe or device, relative paths from where the editor was started, no control characters.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "report/pilot_report.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"
#include "support/working_directory.h"

using namespace varnok;

namespace {

// The refusal texts are spelled out here in full, so a change of wording in the program fails the
// test below; noRegularFile repeats the path exactly as it was typed.
const std::string GAME_FILE = "Report not written: that path names one of the game's own files.";
std::string noRegularFile(const std::string& path) { return "Report not written: " + path + ": Not a regular file."; }

// A pipe's reading end, held open for as long as it lives.
struct PipeReader {
    int fd;
    // O_NONBLOCK lets the open return at once although no writer exists; a blocking open of a pipe
    // for reading would wait for one and hang the test. A failed open leaves fd at -1, so the test
    // asserts on it before going on.
    explicit PipeReader(const std::filesystem::path& path) : fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK)) {}
    ~PipeReader() { ::close(fd); }
    // A copy would close the same descriptor a second time.
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;
};

}  // namespace

TEST(ReportFile, APathToTheGamesOwnFilesOrToNoRegularFileIsRefusedAndAskedForAgain) {
    ScriptedSession session;
    const std::string roster = noiseRoster(61);
    writeFileBytes(session.folder / "roster.dat", roster);
    writeFileBytes(session.folder / "vnokwing.dat", "kept\r\n");
    writeFileBytes(session.folder / "varnok.dat", "simulation");
    // The target is relative to the link's own folder, so link.txt leads to the roster beside it:
    // a name that looks harmless but reaches a game file.
    std::filesystem::create_symlink("roster.dat", session.folder / "link.txt");
    ASSERT_EQ(::mkfifo((session.folder / "pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((session.folder / "read-pipe").c_str(), 0600), 0);
    // One pipe has a reader and the other has none. Opening a pipe for writing can block or fail
    // without a reader but succeeds with one, so read-pipe shows that the refusal does not depend
    // on a failed open.
    PipeReader reader(session.folder / "read-pipe");
    ASSERT_GE(reader.fd, 0);
    WorkingDirectory startedIn(session.folder.dir);

    const std::string folderName = session.folder.dir.filename().string();
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {"roster.dat", GAME_FILE},
        {"./roster.dat", GAME_FILE},
        {"../" + folderName + "/roster.dat", GAME_FILE},
        {"link.txt", GAME_FILE},
        {"vnokwing.dat", GAME_FILE},
        {(session.folder / "varnok.dat").string(), GAME_FILE},
        {"pipe", noRegularFile("pipe")},
        {"read-pipe", noRegularFile("read-pipe")},
        {"/dev/null", noRegularFile("/dev/null")},
    };
    // Three inputs lead to the path prompt. After that each case uses two, the path and an empty
    // line for <Enter>, and the final prompt takes a path that is accepted.
    session.type({"c", "2", "d"});
    for (const auto& c : cases)
        session.type({c.path, ""});
    session.type({"report.txt", "q"});
    EXPECT_EQ(session.run(), 0);

    // With three inputs before the first path, case i is refused on snapshot 4 + 2i and the prompt
    // is back on 5 + 2i. For the pipe, i = 6, that is 16 and 17. An extra input before the loop
    // shifts both.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Screen& refused = session.snapshot(4 + 2 * i);
        EXPECT_EQ(
            screenRows(refused),
            (std::vector<std::string>{"", "", "Please type in a path and name for the output file.",
                                      "--> " + cases[i].path, cases[i].message, "Please hit <Enter> to continue..."}))
            << cases[i].path;
        EXPECT_EQ(rowText(session.snapshot(5 + 2 * i), 3), "Please type in a path and name for the output file.")
            << cases[i].path;
    }
    EXPECT_EQ(readFileBytes(session.folder / "roster.dat"), roster);
    EXPECT_EQ(readFileBytes(session.folder / "vnokwing.dat"), "kept\r\n");
    EXPECT_EQ(readFileBytes(session.folder / "varnok.dat"), "simulation");
    // Reading an empty pipe that has no writer gives 0. A byte left in it would give 1, and a
    // writer still holding it open would give -1, since the descriptor does not block.
    char drained = 0;
    EXPECT_EQ(::read(reader.fd, &drained, 1), 0) << "nothing went into the pipe";
    const std::string report = readFileBytes(session.folder / "report.txt");
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 15);
}

TEST(ReportFile, ARelativePathIsTakenFromWhereTheEditorWasStartedNotFromTheGamesFolder) {
    ScriptedSession session;
    writeFileBytes(session.folder / "roster.dat", noiseRoster(61));
    // The game's folder and the starting folder differ here, so the two checks at the end can tell
    // which one the relative path was joined to.
    TempFolder startFolder;
    WorkingDirectory startedIn(startFolder.dir);
    session.type({"c", "2", "d", "relative.txt", "q"});
    EXPECT_EQ(session.run(), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(startFolder / "relative.txt"));
    EXPECT_FALSE(std::filesystem::exists(session.folder / "relative.txt"));
}

TEST(ReportText, ControlCharactersInNamesAreWrittenAsQuestionMarks) {
    PilotRecord pilot;
    // The literals are split because a hex escape takes in every hex digit that follows: "\x1BDel"
    // would be read as \x1BDe and then "l".
    storeName(pilot.squadronName, std::string("Tab\tEsc\x1B"
                                              "Del\x7F"
                                              "End\x1A"
                                              "Bell\x07"));
    storeName(pilot.name, std::string("Line\r\nZero\x01"
                                      "Cp437\x82\xFF"));
    pilot.rank = "MAJ";
    WingmanTable wingmen;
    for (WingmanRecord& wingman : wingmen)
        wingman.rank = "WO1";
    storeName(wingmen[2].name, std::string("\x1F"
                                           "Ng\x0C"));
    const std::string text = reportText(pilot, wingmen);
    // One question mark stands for one control byte, so text keeps its length and the columns
    // their places.
    EXPECT_TRUE(text.starts_with("Tab?Esc?Del?End?Bell?\r\n\r\n"));
    // CR and LF become two marks, while the bytes \x82 and \xFF stay as they are. The name has 18
    // bytes, so 7 spaces fill it to 25, and 4 more precede the first 0; the wingman's 4 bytes
    // below need 21.
    EXPECT_NE(text.find("\r\nMAJ Line??Zero?Cp437\x82\xFF" + std::string(7 + 4, ' ') + "0    0"), std::string::npos);
    EXPECT_NE(text.find("\r\nWO1 ?Ng?" + std::string(21 + 4, ' ') + "0    0"), std::string::npos);
    // The report's own line ends are control characters too, so they are taken out of a copy
    // before the check.
    std::string withoutLineEnds = text;
    std::erase(withoutLineEnds, '\r');
    std::erase(withoutLineEnds, '\n');
    // Where char is signed, \x82 is negative and would count as below a space without the cast.
    for (char c : withoutLineEnds)
        EXPECT_TRUE(static_cast<unsigned char>(c) >= ' ' && c != '\x7F') << static_cast<int>(c);
    // Counted in the untouched text: a line feed let through from the pilot's name would make it
    // 16.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 15);
}
