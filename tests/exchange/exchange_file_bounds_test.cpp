// The exchange file at its edges: entries no reader could take back, hand-edited last lines,
// over-long lines and files far larger than any entry.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "exchange/exchange_file.h"
#include "support/child_process.h"
#include "support/exchange_entry.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

// Eleven lines make an entry: name, rank, eight medal characters and face. A medal count is the
// character's code minus 64, so "E" is 5 and "\xFF" is 191. The two blanks in the face text
// matter, since faces are matched exactly.
const std::vector<std::string> MAJOR = {"Imported",           "MAJ", "E", "@", "A", "`", "h", "{", "\xFF", "Z",
                                        "forward  in cockpit"};

// Fills slot 0 alone. Medals stay at zero, which the file shows as "@", and slots 1 to 3 keep
// their empty records.
WingmanTable tableWith(const std::string& name, const std::string& rank, const std::string& face) {
    WingmanTable table{};
    storeName(table[0].name, name);
    table[0].rank = rank;
    table[0].face = face;
    return table;
}

const WingmanTable PLAIN = tableWith("Ng", "WOC", "This is your picture");
const std::string PLAIN_ENTRY = "Ng\r\nWOC\r\n@\r\n@\r\n@\r\n@\r\n@\r\n@\r\n@\r\n@\r\nThis is your picture\r\n";

// The folder is declared before the game because the game is built from its path. Members are
// initialised in the order they are declared.
struct ExchangeBounds : ::testing::Test {
    TempFolder folder;
    GameFolder game = gameFolderAt(folder.dir);
    std::filesystem::path path() const { return folder / "vnokwing.dat"; }
    void holds(const std::string& bytes) { writeFileBytes(path(), bytes); }
};

}  // namespace

TEST_F(ExchangeBounds, AWingmanNoReaderCouldTakeBackIsRefusedAndNothingIsAppended) {
    // "BG" is refused because that rank carries a trailing blank, "BG ". Byte 0x1A counts as a
    // line end in a name, since readers may take it for the end of the file.
    const struct {
        WingmanTable table;
        ExportRefusal fault;
    } cases[] = {
        {tableWith("Ng", "unknown code 12", "This is your picture"), ExportRefusal::unknownRank},
        {tableWith("Ng", "BG", "This is your picture"), ExportRefusal::unknownRank},
        {tableWith("Ng", "WOC", "unknown code 30"), ExportRefusal::unknownFace},
        {tableWith("Ng\x1A", "WOC", "This is your picture"), ExportRefusal::lineEndInName},
        {tableWith("\x1A", "WOC", "This is your picture"), ExportRefusal::lineEndInName},
    };
    holds("kept\r\n");
    for (const auto& c : cases) {
        // The check on its own and the append must give the same reason, so a caller can ask
        // beforehand and rely on the answer.
        EXPECT_EQ(exportRefusal(c.table[0]), c.fault) << c.table[0].rank << "/" << c.table[0].face;
        EXPECT_EQ(appendWingman(game, c.table, 0), c.fault) << c.table[0].rank << "/" << c.table[0].face;
    }
    // One comparison after the loop covers all five attempts: a single byte added by one of them
    // would show here.
    EXPECT_EQ(readFileBytes(path()), "kept\r\n");
}

TEST_F(ExchangeBounds, AnEntryStartsOnALineOfItsOwnAfterAHandEditedLastLine) {
    // Only what is lacking is added: "Old" gains CR and LF, "Old\r" gains just LF, and "Old\n" is
    // already a finished line. An empty file gets no line end, as that would become an empty name
    // and shift the entry by a line.
    const struct {
        std::string before;
        std::string after;
    } cases[] = {
        {"", PLAIN_ENTRY},
        {"Old\r\n", "Old\r\n" + PLAIN_ENTRY},
        {"Old\n", "Old\n" + PLAIN_ENTRY},
        {"Old", "Old\r\n" + PLAIN_ENTRY},
        {"Old\r", "Old\r\n" + PLAIN_ENTRY},
        // An end-of-file mark is written over, so that readers which stop at it see the entry.
        {"Old\r\n\x1A", "Old\r\n" + PLAIN_ENTRY},
        {"Old\x1A", "Old\r\n" + PLAIN_ENTRY},
        {"Old\r\x1A", "Old\r\n" + PLAIN_ENTRY},
        {"\x1A", PLAIN_ENTRY},
        // A run of marks that ends the file is replaced whole, the entry written over its first.
        {"Old\r\n\x1A\x1A", "Old\r\n" + PLAIN_ENTRY},
        {"Old\r\n\x1A\x1A\x1A", "Old\r\n" + PLAIN_ENTRY},
        {"Old\x1A\x1A", "Old\r\n" + PLAIN_ENTRY},
        {"\x1A\x1A\x1A", PLAIN_ENTRY},
        {"Old\r\n" + std::string(300, '\x1A'), "Old\r\n" + PLAIN_ENTRY},
        // Marks with text after them are text of the file.
        {"Old\x1A\r\nMore\r\n", "Old\x1A\r\nMore\r\n" + PLAIN_ENTRY},
        {"Old\x1A\x1AMore", "Old\x1A\x1AMore\r\n" + PLAIN_ENTRY},
    };
    for (const auto& c : cases) {
        holds(c.before);
        ASSERT_EQ(appendWingman(game, PLAIN, 0), ExportRefusal::none) << c.before;
        EXPECT_EQ(readFileBytes(path()), c.after) << c.before;
    }
    holds("Ng\r\nWOC\r\n@\r\n@\r\n@\r\n@\r\n@\r\n@\r\n@\r\n@\r\nThis is your picture");
    appendWingman(game, PLAIN, 0);
    EXPECT_EQ(listExchangeEntries(game), (std::vector<std::string>{"Ng", "Ng"}));
}

TEST_F(ExchangeBounds, AnAppendCutShortTakesBackItsLineEndAsWellAsTheEntry) {
    // Behind a last line without its line end, and in place of end-of-file marks: the marks the
    // write reached are put back.
    const std::string befores[] = {"Old", "Old\x1A", "Old\x1A\x1A", "Old\r\n\x1A\x1A\x1A",
                                   "Old" + std::string(6, '\x1A')};
    for (const std::string& before : befores) {
        holds(before);
        // The size limit holds for a whole process and would break later writes of the tests, so
        // it is set in a child.
        const std::string said = inChild([&] {
            // Passing the limit raises SIGXFSZ, which would kill the child. Ignored, it lets the
            // write fail with an error instead. Each starting file is at most 9 bytes, below the
            // limit of 10; "Old" plus CR LF takes 5 and leaves room for 5 bytes of the entry.
            std::signal(SIGXFSZ, SIG_IGN);
            // Room for the line end and a few bytes of the entry, not for all of it.
            const rlimit limit{.rlim_cur = 10, .rlim_max = RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // The failure leaves this call as an exception, so "appended" is returned only if the
            // write wrongly passes for complete.
            appendWingman(game, PLAIN, 0);
            return std::string("appended");
        });
        EXPECT_EQ(said, "IoFailure " + std::to_string(WRITE_INCOMPLETE)) << before;
        EXPECT_EQ(readFileBytes(path()), before);
    }
}

TEST_F(ExchangeBounds, AFileThatMayOnlyBeWrittenIsStillAppendedTo) {
    holds("Old\r\n");
    namespace fs = std::filesystem;
    // Others need the execute right on the folder to reach the file by its path once the child has
    // given up root.
    fs::permissions(folder.dir, fs::perms::owner_all | fs::perms::others_exec);
    fs::permissions(path(), fs::perms::owner_write | fs::perms::others_write);
    // Root may read any file: the export runs as an unprivileged user then.
    const std::string said = inChild([&] {
        // The group is changed first: after setuid the process no longer has the right to change
        // it.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return std::string("no user to run as");
        // A chroot whose own root folder is private lets no other user reach any folder at all.
        if (::access(folder.dir.c_str(), X_OK) != 0)
            return std::string("unreachable");
        return std::string(appendWingman(game, PLAIN, 0) == ExportRefusal::none ? "appended" : "refused");
    });
    if (said == "unreachable")
        GTEST_SKIP() << "an unprivileged user cannot reach the temporary folder on this machine";
    EXPECT_EQ(said, "appended");
    // The read right was taken away for the export, and must come back before this process can
    // compare the bytes.
    fs::permissions(path(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFileBytes(path()), "Old\r\n" + PLAIN_ENTRY);
}

TEST_F(ExchangeBounds, AnEntryWithALineLongerThanTheBoundIsNotImported) {
    // The longest line still accepted. The cases add one character to it, so they test the bound
    // from both sides.
    const std::string longest(EXCHANGE_LINE_MAX, 'x');
    // Gives a full entry that differs from MAJOR in one line: 0 is the name, 1 the rank, 2 to 9
    // the medals and 10 the face.
    auto with = [](std::size_t line, const std::string& text) {
        std::vector<std::string> lines = MAJOR;
        lines[line] = text;
        return entry(lines);
    };
    // A long line spoils only its own entry. Entry 1 with rank "Major" is refused for that rank
    // although entry 2 is too long, and an entry behind a long one is still found, because the
    // long line counts as one line.
    const struct {
        std::string file;
        int number;
        EntryRefusal fault;
    } cases[] = {
        {with(0, longest), 1, EntryRefusal::none},
        {with(0, longest + "x"), 1, EntryRefusal::lineTooLong},
        {with(1, longest + "x"), 1, EntryRefusal::lineTooLong},
        {with(5, "A" + longest), 1, EntryRefusal::lineTooLong},
        {with(10, longest + "x"), 1, EntryRefusal::lineTooLong},
        {with(1, "Major") + with(0, longest + "x"), 1, EntryRefusal::unknownRank},
        {with(0, longest + "x") + entry(MAJOR), 2, EntryRefusal::none},
        {with(0, longest + "x") + "Cut\r\n", 2, EntryRefusal::cutShort},
    };
    for (const auto& c : cases) {
        holds(c.file);
        WingmanTable table{};
        // Importing into slot 1 while the table is empty makes a partly stored wingman visible in
        // the comparison below.
        EXPECT_EQ(readWingman(game, c.number, table, 1).refusal, c.fault) << c.file.substr(0, 40);
        if (c.fault != EntryRefusal::none) {
            EXPECT_EQ(table, WingmanTable{}) << c.file.substr(0, 40);
        }
    }
    holds(with(0, longest + "x") + entry(MAJOR));
    // The list still shows an entry that cannot be imported, with its name cut to the bound: the
    // extra "x" is gone. Leaving it out would shift the numbers of the entries behind it.
    EXPECT_EQ(listExchangeEntries(game), (std::vector<std::string>{longest, "Imported"}));
}

TEST_F(ExchangeBounds, AFileOfOneHugeLineIsListedAndReadPastWithoutBeingHeldInMemory) {
    // Entry 2's name line is a hole of 64 MB of zero bytes; entries 1 and 3 are ordinary.
    constexpr long HUGE_LINE = 64L << 20;
    const std::string first = entry(MAJOR);
    std::vector<std::string> third = MAJOR;
    third[0] = "Third";
    // The leading CR LF ends the huge name line. The ten lines after it, a rank, eight medals and
    // a face, complete entry 2.
    const std::string tail =
        "\r\n" + entry({"CPT", "@", "@", "@", "@", "@", "@", "@", "@", "This is your picture"}) + entry(third);
    holds(first);
    {
        const int fd = ::open(path().c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // Writing far past the end leaves a hole that reads as zero bytes, so the test needs no 64
        // MB buffer of its own.
        ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(first.size()) + HUGE_LINE),
                  static_cast<ssize_t>(tail.size()));
        ::close(fd);
    }
    const std::string said = inChild([&] {
        // Peak memory never falls, so the difference between two readings shows the most that the
        // calls between them added. A child keeps the peaks of earlier tests out of the parent's
        // later figures.
        const long before = residentPeakKb();
        const std::vector<std::string> names = listExchangeEntries(game);
        WingmanTable table{};
        const EntryRefusal second = readWingman(game, 2, table, 0).refusal;
        const EntryRefusal last = readWingman(game, 3, table, 1).refusal;
        const long grown = residentPeakKb() - before;
        std::string report = std::to_string(names.size()) + " names";
        // The names are indexed only when there are three; otherwise the report gives the count
        // and the comparison fails with it.
        if (names.size() == 3)
            report += ": " + names[0] + ", " + std::to_string(names[1].size()) + " zero bytes, " + names[2];
        report += second == EntryRefusal::lineTooLong ? "; entry 2 too long" : "; entry 2 not refused";
        report += last == EntryRefusal::none ? "; entry 3 " + nameText(table[1].name) : "; entry 3 refused";
        // The allowance is 16 MB, a quarter of the huge line, so holding that line even once would
        // exceed it.
        report += grown < 16 * 1024 ? "; memory flat" : "; memory grew by " + std::to_string(grown) + " kB";
        return report;
    });
    // The 4096 zero bytes are the huge name cut to the bound for a line. Entry 3 is still found
    // behind it, so the rest of the line was read past.
    EXPECT_EQ(said, "3 names: Imported, 4096 zero bytes, Third; entry 2 too long; entry 3 Third; memory flat");
}
