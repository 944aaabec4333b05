/*
 * Exports wingmen to a real file in a temporary folder and imports them again, checking both the
 * bytes on disk and the records in memory. An entry is eleven lines, and a medal count n is stored
 * as the character with code n + 64. Exports add at the end of a file that must already exist;
 * imports pick an entry by its number, from 1, and a table slot, from 0. A refusal must leave its
 * target, file or table, as it was. The last test adds a lock held by someone else, which exports
 * wait for and listing does not.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/failure.h"
#include "exchange/exchange_file.h"
#include "support/exchange_entry.h"
#include "support/failure_code.h"
#include "support/foreign_lock.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

// The medal characters stand for 5, 0, 1, 32, 40, 59, 191 and 26, so they include both ends of the
// range. Tests copy this entry and spoil one line.
const std::vector<std::string> MAJOR = {"Imported",           "MAJ", "E", "@", "A", "`", "h", "{", "\xFF", "Z",
                                        "forward  in cockpit"};

// Builds the record as it is held in memory: storeName puts the name in its stored form, while
// rank and face are the exact texts the file will carry.
WingmanRecord wingman(const std::string& name, const std::string& rank, Medals medals, const std::string& face) {
    WingmanRecord record;
    storeName(record.name, name);
    record.rank = rank;
    record.medals = medals;
    record.face = face;
    return record;
}

struct ExchangeFile : ::testing::Test {
    TempFolder folder;
    GameFolder game = gameFolderAt(folder.dir);
    std::filesystem::path path() const { return folder / "vnokwing.dat"; }
    void holds(const std::string& bytes) { writeFileBytes(path(), bytes); }
};

}  // namespace

TEST_F(ExchangeFile, AppendWritesElevenCrLfLinesWithMedalsFromTheAtSign) {
    // The file has to exist before an export, even if empty: appending does not create it.
    holds("");
    WingmanTable table{};
    // An empty name is still a line, so the file begins with a bare CR LF. The last count, 100,
    // becomes code 164, which is 0xA4.
    table[1] = wingman("", "BG ", {0, 1, 26, 32, 40, 59, 191, 100}, "left     in cockpit     Big mouthpiece");
    table[3] = wingman("Kowalski-Jr", "WOC", {7, 0, 0, 0, 0, 0, 0, 2}, "right    in cockpit     monocle, glasses");
    ASSERT_EQ(appendWingman(game, table, 1), ExportRefusal::none);
    ASSERT_EQ(appendWingman(game, table, 3), ExportRefusal::none);
    EXPECT_EQ(readFileBytes(path()),
              "\r\nBG \r\n@\r\nA\r\nZ\r\n`\r\nh\r\n{\r\n\xFF\r\n\xA4\r\nleft     in cockpit     Big mouthpiece\r\n"
              "Kowalski-Jr\r\nWOC\r\nG\r\n@\r\n@\r\n@\r\n@\r\n@\r\n@\r\nB\r\n"
              "right    in cockpit     monocle, glasses\r\n");
    EXPECT_EQ(listExchangeEntries(game), (std::vector<std::string>{"", "Kowalski-Jr"}));

    // The entries are read in reverse and into other slots than they came from, so mixing up entry
    // number and slot cannot pass. Slots 1 and 3 must stay empty.
    WingmanTable readBack{};
    EXPECT_TRUE(readWingman(game, 2, readBack, 0).valid());
    EXPECT_TRUE(readWingman(game, 1, readBack, 2).valid());
    EXPECT_EQ(readBack[0], table[3]);
    EXPECT_EQ(readBack[2], table[1]);
    EXPECT_EQ(readBack[1], WingmanRecord{});
    EXPECT_EQ(readBack[3], WingmanRecord{});
}

TEST_F(ExchangeFile, AMedalCountWithoutACharacterRefusesTheWholeEntry) {
    holds("kept\r\n");
    // The largest count with a character is 191, as 64 + 191 = 255 fills a byte. 192 would need
    // 256, and -1 would give 63, a "?", which no import accepts.
    for (std::int16_t count : std::initializer_list<std::int16_t>{-1, 192, 255, 32767, -32768}) {
        WingmanTable table{};
        table[0] = wingman("Refused", "WOC", {0, 0, 0, 0, 0, 0, 0, count}, "This is your picture");
        EXPECT_EQ(appendWingman(game, table, 0), ExportRefusal::medalOutOfRange) << count;
    }
    EXPECT_EQ(readFileBytes(path()), "kept\r\n");
}

TEST_F(ExchangeFile, ANameHoldingALineEndIsNotExportedSoNoEntryIsSplit) {
    holds("kept\r\n");
    // Either half of a CR LF pair is enough for a refusal: readers also end a line at a bare line
    // feed.
    for (const char* name : {"Line\nbreak", "Car\rriage"}) {
        WingmanTable table{};
        table[0] = wingman(name, "WOC", {}, "This is your picture");
        EXPECT_EQ(appendWingman(game, table, 0), ExportRefusal::lineEndInName) << name;
    }
    EXPECT_EQ(readFileBytes(path()), "kept\r\n");
}

TEST_F(ExchangeFile, AppendingToAVanishedFileIsTheFailureStop) {
    WingmanTable table{};
    table[0] = wingman("Lost", "WOC", {}, "This is your picture");
    // No file was made for this test. Its absence is a failure with the system's error number, not
    // one of the refusals a caller gets as a result.
    EXPECT_EQ(failureCode([&] { appendWingman(game, table, 0); }), ENOENT);
    EXPECT_FALSE(std::filesystem::exists(path()));
}

TEST_F(ExchangeFile, LowerCaseMedalCharactersReadBackAsTheirOwnCounts) {
    // Case matters: "h" is 104 - 64 = 40 but "H" is 72 - 64 = 8. Byte 0x80 gives 64, which holds
    // only if characters are taken as unsigned.
    holds(entry({"Old", "CPT", "h", "H", "a", "z", "`", "\x80", "@", "\xFF", "This is your picture"}));
    WingmanTable table{};
    ASSERT_TRUE(readWingman(game, 1, table, 1).valid());
    EXPECT_EQ(table[1].medals, (Medals{40, 8, 33, 58, 32, 64, 0, 191}));
    EXPECT_EQ(table[1].rank, "CPT");
}

// Byte 2 ends a name in memory, so an imported name holding it is the characters before it, and
// the wingman goes back out and in again unchanged.
TEST_F(ExchangeFile, AnImportedNameEndsAtItsFirstNameEndByte) {
    std::vector<std::string> lines = MAJOR;
    // The zero byte is appended as a single character, because inside a literal it would end the
    // text and "hidden" would be lost.
    lines[0] = std::string("Ng\x02") + '\0' + "hidden";
    holds(entry(lines));
    WingmanTable table{};
    ASSERT_TRUE(readWingman(game, 1, table, 0).valid());
    EXPECT_EQ(table[0].name, wingman("Ng", "MAJ", {}, "").name);

    // Emptying the file makes the exported wingman entry 1, so the second import cannot read the
    // original line again.
    holds("");
    ASSERT_EQ(appendWingman(game, table, 0), ExportRefusal::none);
    WingmanTable back{};
    ASSERT_TRUE(readWingman(game, 1, back, 0).valid());
    EXPECT_EQ(back[0], table[0]);
}

TEST_F(ExchangeFile, ListingTakesEveryEleventhLineInFull) {
    holds("");
    EXPECT_TRUE(listExchangeEntries(game).empty());

    // A name longer than a wingman's, bare line feeds, and a last entry cut short with no line end.
    std::vector<std::string> second = MAJOR;
    second[0] = "A name of twenty-six chars";
    // The second entry ends its lines with bare line feeds, and the third stops after three lines.
    // Its name is listed all the same, since listing does not check that an entry is complete.
    holds(entry(MAJOR) + entry(second, "\n") + "Cut\r\nWOC\r\n@");
    EXPECT_EQ(listExchangeEntries(game), (std::vector<std::string>{"Imported", "A name of twenty-six chars", "Cut"}));

    WingmanTable table{};
    ASSERT_TRUE(readWingman(game, 2, table, 3).valid());
    // The list shows all 26 characters, but a wingman's name holds 11, so the import keeps "A name
    // of t".
    EXPECT_EQ(nameText(table[3].name), "A name of t");
    EXPECT_EQ(table[3].face, "forward  in cockpit");
}

TEST_F(ExchangeFile, AnEntryThatCannotBeStoredLeavesTheTableAlone) {
    auto with = [](std::size_t line, const std::string& text) {
        std::vector<std::string> lines = MAJOR;
        lines[line] = text;
        return entry(lines);
    };
    struct Case {
        std::string file;
        int number;
        EntryReading reading;
    };
    const std::vector<Case> cases = {
        {with(1, "Major"), 1, {EntryRefusal::unknownRank}},
        {with(1, "BG"), 1, {EntryRefusal::unknownRank}},
        {with(1, ""), 1, {EntryRefusal::unknownRank}},
        {with(2, ""), 1, {EntryRefusal::unreadableMedal, 0}},
        {with(4, "?"), 1, {EntryRefusal::unreadableMedal, 2}},
        {with(9, " A"), 1, {EntryRefusal::unreadableMedal, 7}},
        {with(10, "forward in cockpit"), 1, {EntryRefusal::unknownFace}},
        {with(10, "forward  in cockpit "), 1, {EntryRefusal::unknownFace}},
        {entry(MAJOR) + "Short\r\nWOC\r\n@\r\n", 2, {EntryRefusal::cutShort}},
        {entry(MAJOR) + "\r\n", 2, {EntryRefusal::cutShort}},
        {entry(MAJOR), 2, {EntryRefusal::missing}},
        {entry(MAJOR), 0, {EntryRefusal::missing}},
        {"", 1, {EntryRefusal::missing}},
    };
    for (const Case& c : cases) {
        holds(c.file);
        WingmanTable table{};
        // The target slot holds a full wingman, so a field overwritten before the fault was found
        // would show in the comparison.
        table[2] = wingman("Untouched", "COL", {1, 2, 3, 4, 5, 6, 7, 8}, "left     out cockpit");
        const WingmanTable before = table;
        EXPECT_EQ(readWingman(game, c.number, table, 2), c.reading) << c.file;
        EXPECT_EQ(table, before) << c.file;
    }
}

TEST_F(ExchangeFile, AnotherProgramsLockIsWaitedForAsLongAsTheRostersThenTheExportIsRefusedAndTheListReadAnyway) {
    holds(entry(MAJOR));
    WingmanTable table{};
    table[0] = wingman("Waited", "WOC", {}, "This is your picture");
    {
        ForeignLock brief(path());
        brief.releaseLater([] {});
        EXPECT_EQ(appendWingman(game, table, 0), ExportRefusal::none);
        // The flag shows that the export came back after the lock was let go, and did not simply
        // write past it.
        EXPECT_TRUE(brief.released);
    }
    // This lock lasts to the end of the test, longer than the export is ready to wait.
    ForeignLock held(path());
    ExportRefusal fault = ExportRefusal::none;
    // The export waits in its own thread while the list is read here, under the same lock. The
    // result may be read only after the join, as the thread writes it.
    std::thread exporter([&] { fault = appendWingman(game, table, 0); });
    EXPECT_EQ(listExchangeEntries(game), (std::vector<std::string>{"Imported", "Waited"}));
    exporter.join();
    EXPECT_EQ(fault, ExportRefusal::locked);
    const std::string file = readFileBytes(path());
    // The same position from the front and from the back means one occurrence: the first export's
    // entry, with none added by the refused one.
    EXPECT_EQ(file.find("Waited"), file.rfind("Waited")) << "written once";
}
