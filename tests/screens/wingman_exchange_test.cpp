/*
 * Plays the export and import dialogues of the roster editor from scripted input and checks what
 * they leave behind. A test lays down roster and exchange files, queues typed lines, runs the
 * program, then compares the screen kept after the nth line with literal rows, colours and cursor
 * positions, counted from 1. The bytes of both files are compared as well, so a dialogue that
 * looks right but writes the wrong thing still fails. One test skips the main menu and calls
 * importWingmen directly to see its return value and the table in memory. Because screens are
 * found by position in the script, adding or removing a typed line shifts each later index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/interruption.h"
#include "exchange/exchange_file.h"
#include "roster/roster_layout.h"
#include "screens/pilot_list.h"
#include "screens/wingman_exchange.h"
#include "support/exchange_entry.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {
// Loads in these tests never wait for another program.
NoInterrupts noInterrupts;
}  // namespace

namespace {

using Rows = std::vector<std::string>;

// Rank MAJ (code 8), medals 5 0 1 32 40 59 191 26, and a face shared by eight codes, the last 28.
const std::vector<std::string> IMPORTED = {"Imported",           "MAJ", "E", "@", "A", "`", "h", "{", "\xFF", "Z",
                                           "forward  in cockpit"};

// The roster bytes after wingman w of slot 0 has been saved as IMPORTED.
void putImported(std::string& roster, int w, const std::string& name = "Imported") {
    // These numbers are IMPORTED decoded by hand: a medal's character is its count plus 64, so "E"
    // (69) gives 5, "@" gives 0 and "\xFF" (255) gives 191, the highest count one byte can carry.
    // A change to IMPORTED has to be repeated here.
    setWingmanName(roster, 0, w, name);
    const std::uint8_t medals[] = {5, 0, 1, 32, 40, 59, 191, 26};
    for (int m = 0; m < 8; ++m)
        setWingmanByte(roster, 0, w, WINGMAN_MEDALS_OFFSET + m, medals[m]);
    setWingmanByte(roster, 0, w, WINGMAN_RANK_OFFSET, 8);
    // The entry holds only the face's label, which eight codes share, so the code it had before
    // export cannot be recovered; the last of the eight is what gets written.
    setWingmanByte(roster, 0, w, WINGMAN_FACE_OFFSET, 28);
}

// Element n is screen row n + 1, so tests that patch a copy use index 3 for wingman A's row 4 and
// index 5 for wingman C's row 6. The last element is the prompt, which tests overwrite with the
// answer typed there.
const Rows REPLACE_SCREEN = {
    "", "", "Which wingman do you want to replace?", "A. WingA", "B. WingB", "C. WingC", "D. WingD", "Quit", "", "-->"};

// Slot 0 of noiseRoster(seed) with wingmen medal counts that all have a character in the exchange file.
std::string exchangeableRoster(unsigned seed) {
    // Noise bytes may take values the export refuses, so each medal byte is reduced modulo the
    // limit plus one. With the limit of 191 that the refusal message names, 200 becomes 8 while
    // 191 stays as it is.
    std::string roster = noiseRoster(seed);
    for (int w = 0; w < 4; ++w)
        for (int m = 0; m < 8; ++m)
            setWingmanByte(
                roster, 0, w, WINGMAN_MEDALS_OFFSET + m,
                static_cast<std::uint8_t>(
                    slotByte(roster, 0, WINGMEN_OFFSET + WINGMAN_ENTRY_SIZE * w + WINGMAN_MEDALS_OFFSET + m) %
                    (EXCHANGE_MEDAL_MAX + 1)));
    return roster;
}

// Gives each test a session and a roster of its own. `roster` is the copy in memory and the file
// is written from it before the test body starts, so a test that changes `roster` must call
// writeRoster() again before running the session. Afterwards `roster` serves as the expected
// content, or as the base for it.
struct WingmanExchange : ::testing::Test {
    ScriptedSession session;
    std::string roster = exchangeableRoster(11);
    void SetUp() override { writeRoster(); }
    void writeRoster() { writeFileBytes(session.folder / "roster.dat", roster); }
    std::filesystem::path exchange() const { return session.folder / "vnokwing.dat"; }
    // Reads the file afresh, so comparing it with `roster` shows what the program did to the disk.
    std::string rosterNow() const { return readFileBytes(session.folder / "roster.dat"); }
};

}  // namespace

TEST_F(WingmanExchange, TheFirstQuestionStartsImportOrExportAndAnythingElseGoesBack) {
    // "b" and "3" lead to the question for the third pilot, "x" is neither of its two answers, and
    // "q" is then taken by the main menu.
    session.type({"b", "3", "x", "q"});
    EXPECT_EQ(session.run(), 0);
    const Screen& question = session.afterTyping(2);
    EXPECT_EQ(screenRows(question),
              (Rows{"", "", "Do you want to import or export a wingman to or from this pilot?", "-->"}));
    // The two V cells are columns 16 and 26, the "i" of import and the "e" of export: the letters
    // to type stand out from the rest of the 64 characters.
    EXPECT_EQ(coloursAt(question, 1, 3, 64),
              std::string(15, 'L') + "V" + std::string(9, 'L') + "V" + std::string(38, 'L'));
    EXPECT_EQ(coloursAt(question, 1, 4, 4), "LLLL");
    EXPECT_EQ(question.column, 5);
    EXPECT_EQ(question.row, 4);
    EXPECT_EQ(rowText(session.afterTyping(3), 3), "Welcome to the VARNOK Roster Editor(v2).  Please select a choice");
    EXPECT_EQ(readFileBytes(exchange()), "");
}

// Exports two wingmen in one visit, then checks the result twice: against literal bytes, which
// pins the file format, and by reading the entries back, which shows that import understands what
// export wrote.
TEST_F(WingmanExchange, ExportAppendsWholeEntriesThatReadBackAsExported) {
    // Wingman A: an empty name, rank "BG ", a face with inner blanks and the medal counts at the edges.
    setWingmanName(roster, 0, 0, "");
    setWingmanByte(roster, 0, 0, WINGMAN_RANK_OFFSET, 11);
    setWingmanByte(roster, 0, 0, WINGMAN_FACE_OFFSET, 1);
    // Adding 64 turns these into @ A Z ` h { \xFF and \xA4, so the run covers both ends of the
    // range as well as characters beyond ASCII.
    const std::uint8_t medals[] = {0, 1, 26, 32, 40, 59, 191, 100};
    for (int m = 0; m < 8; ++m)
        setWingmanByte(roster, 0, 0, WINGMAN_MEDALS_OFFSET + m, medals[m]);
    // Wingman C: a name of eleven characters.
    setWingmanName(roster, 0, 2, "Kowalski-Jr");
    setWingmanByte(roster, 0, 2, WINGMAN_RANK_OFFSET, 0);
    setWingmanByte(roster, 0, 2, WINGMAN_FACE_OFFSET, 26);
    // Gives 0, 20, 40 and so on up to 140, which are written as @ T h | \x90 \xA4 \xB8 \xCC. All
    // eight differ, so medals stored in the wrong order would show.
    for (int m = 0; m < 8; ++m)
        setWingmanByte(roster, 0, 2, WINGMAN_MEDALS_OFFSET + m, static_cast<std::uint8_t>(m * 20));
    writeRoster();

    // Each empty line answers "Please hit <Enter>". The first "q" leaves the export menu and the
    // second ends the program.
    session.type({"b", "1", "e", "a", "", "c", "", "q", "q"});
    EXPECT_EQ(session.run(), 0);

    const Screen& menu = session.afterTyping(3);
    EXPECT_EQ(screenRows(menu),
              (Rows{"", "", "Which wingman do you want to export to disk?", "Wingmen names:", "A.", "B. WingB",
                    "C. Kowalski-Jr", "D. WingD", "Quit", "", "Which wingman do you want to export?", "--->"}));
    for (int row = 5; row <= 9; ++row)
        EXPECT_EQ(coloursAt(menu, 1, row, 2), "VL") << row;
    EXPECT_EQ(menu.column, 6);
    EXPECT_EQ(menu.row, 12);

    const Screen& done = session.afterTyping(4);
    EXPECT_EQ(rowText(done, 12), "---> a");
    EXPECT_EQ(colourMap(done, 12), "LLLL V");
    EXPECT_EQ(rowText(done, 13), "Wingman exported...");
    EXPECT_EQ(rowText(done, 14), "Please hit <Enter> to continue...");
    EXPECT_EQ(coloursAt(done, 1, 13, 19), std::string(19, 'L'));
    EXPECT_EQ(done.row, 15);
    EXPECT_EQ(screenRows(session.afterTyping(5)), screenRows(menu));

    // An entry is eleven lines ended by CR LF: name, rank, eight medals, face. The empty name
    // still takes its line, and the rank keeps its trailing blank, since a reader finds fields by
    // counting lines and matches rank and face by their text.
    EXPECT_EQ(readFileBytes(exchange()),
              "\r\nBG \r\n@\r\nA\r\nZ\r\n`\r\nh\r\n{\r\n\xFF\r\n\xA4\r\nleft     in cockpit     Big mouthpiece\r\n"
              "Kowalski-Jr\r\nWOC\r\n@\r\nT\r\nh\r\n|\r\n\x90\r\n\xA4\r\n\xB8\r\n\xCC\r\n"
              "right    in cockpit     monocle, glasses\r\n");
    EXPECT_EQ(listExchangeEntries(session.program.folder), (Rows{"", "Kowalski-Jr"}));
    WingmanTable readBack{};
    // Entries are counted from 1, while the last argument is the place in the table, counted from
    // 0: entry 2 goes to readBack[1].
    ASSERT_TRUE(readWingman(session.program.folder, 1, readBack, 0).valid());
    ASSERT_TRUE(readWingman(session.program.folder, 2, readBack, 1).valid());
    const LoadedPilot exported = loadSlot(session.program.folder, 0, noInterrupts);
    EXPECT_EQ(readBack[0], exported.wingmen[0]);
    EXPECT_EQ(readBack[1], exported.wingmen[2]);
    EXPECT_EQ(readBack[0].medals, (Medals{0, 1, 26, 32, 40, 59, 191, 100}));
    // Exporting must leave the roster file alone, byte for byte.
    EXPECT_EQ(rosterNow(), roster);
}

TEST_F(WingmanExchange, ExportAsksAgainUnderTheAnswerAndRefusesMedalsWithoutACharacter) {
    // 192 is the first count without a character: 192 + 64 is 256, which no longer fits in a byte.
    setWingmanByte(roster, 0, 1, WINGMAN_MEDALS_OFFSET + 3, 192);
    writeRoster();
    session.type({"b", "1", "e", "x", "", "b", "", "d", "", "q", "q"});
    EXPECT_EQ(session.run(), 0);

    const Screen& once = session.afterTyping(4);
    EXPECT_EQ(rowText(once, 12), "---> x");
    // The message has 33 characters and is followed by 12 blanks. rowBytes is used here because
    // the blanks belong to what is checked, and the next colour check covers them too.
    EXPECT_EQ(rowBytes(once, 13).substr(0, 45), "Please type in a valid selection.            ");
    EXPECT_EQ(rowText(once, 14), "--->");
    EXPECT_EQ(coloursAt(once, 1, 13, 45), std::string(45, 'L'));
    // The repeated prompt is "--->" and four blanks, which puts the cursor in column 9, not in
    // column 6 as at the first prompt. That is why later answers read "--->    b".
    EXPECT_EQ(once.column, 9);
    EXPECT_EQ(once.row, 14);
    const Screen& twice = session.afterTyping(5);
    EXPECT_EQ(rowText(twice, 15), "Please type in a valid selection.");
    EXPECT_EQ(twice.row, 16);

    const Screen& refused = session.afterTyping(6);
    EXPECT_EQ(rowText(refused, 16), "--->    b");
    EXPECT_EQ(rowText(refused, 17), "Wingman not exported: its medal counts must lie between 0 and 191.");
    EXPECT_EQ(rowText(refused, 18), "Please hit <Enter> to continue...");
    EXPECT_EQ(coloursAt(refused, 1, 17, 7), "LLLLLLL");

    // Only wingman D's entry was appended.
    const Rows names = listExchangeEntries(session.program.folder);
    EXPECT_EQ(names, (Rows{"WingD"}));
    const std::string file = readFileBytes(exchange());
    // Eleven line ends are exactly one entry, so the refused export of wingman B left no partial
    // lines behind.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 11);
}

// Follows one confirmed import through each screen, then builds the expected roster by hand. A
// save rewrites the wingmen of the slot from their decoded form, so a wingman who was not replaced
// can change bytes too, as B's face code does.
TEST_F(WingmanExchange, ImportWithYesSavesTheSlotWithTheEntryInPlaceOfTheWingman) {
    // Wingman B's face code 2 shares its label with code 3; the save writes the last one.
    setWingmanByte(roster, 0, 1, WINGMAN_FACE_OFFSET, 2);
    writeRoster();
    writeFileBytes(exchange(), entry(IMPORTED));
    session.type({"b", "1", "i", "c", "a", "y", "", "q", "q"});
    EXPECT_EQ(session.run(), 0);

    const Screen& replace = session.afterTyping(3);
    EXPECT_EQ(screenRows(replace), REPLACE_SCREEN);
    for (int row = 4; row <= 8; ++row)
        EXPECT_EQ(coloursAt(replace, 1, row, 2), "VL") << row;
    EXPECT_EQ(replace.column, 5);
    EXPECT_EQ(replace.row, 10);

    const Screen& entries = session.afterTyping(4);
    Rows expected = REPLACE_SCREEN;
    // The entry list is drawn below the replace question without clearing it, so the expected
    // screen is the old one with the answer filled in and the new rows added.
    expected.back() = "--> c";
    expected.insert(expected.end(), {"", "Which wingman do you want to import from disk?",
                                     "Wingmen names:", "A. Imported", "Quit", "", "-->"});
    EXPECT_EQ(screenRows(entries), expected);
    EXPECT_EQ(colourMap(entries, 10), "LLL V");
    EXPECT_EQ(colourMap(entries, 14), "VL LLLLLLLL");
    EXPECT_EQ(colourMap(entries, 15), "VLLL");
    EXPECT_EQ(entries.column, 5);
    EXPECT_EQ(entries.row, 17);

    EXPECT_EQ(rowText(session.afterTyping(5), 15), "    Are you sure you want to change this pilot record?");
    const Screen& imported = session.afterTyping(6);
    EXPECT_EQ(rowText(imported, 16), "    --> y");
    EXPECT_EQ(rowText(imported, 17), "Wingman data imported...");
    EXPECT_EQ(rowText(imported, 18), "Please hit <Enter> to continue...");
    EXPECT_EQ(coloursAt(imported, 1, 17, 24), std::string(24, 'L'));
    EXPECT_EQ(rowText(session.afterTyping(7), 6), "C. Imported");

    std::string saved = roster;
    putImported(saved, 2);
    // Code 2 is read as a label and written back as 3, the last code with that label, although
    // wingman B was not part of the import.
    setWingmanByte(saved, 0, 1, WINGMAN_FACE_OFFSET, 3);
    EXPECT_EQ(rosterNow(), saved);
    // Importing copies the entry and leaves it in the exchange file.
    EXPECT_EQ(readFileBytes(exchange()), entry(IMPORTED));
}

// Answering "n" skips only the write. Wingman C stays replaced in the loaded table, and the next
// confirmed import, here for wingman A, writes the whole table, so C reaches the disk as well. The
// message "Wingman data imported..." appears after either answer.
TEST_F(WingmanExchange, ADeclinedImportStaysInTheTableAndALaterYesSavesItToo) {
    writeFileBytes(exchange(), entry(IMPORTED));
    session.type({"b", "1", "i", "c", "a", "n", "", "a", "a", "y", "", "q", "q"});
    EXPECT_EQ(session.run(), 0);

    const Screen& declined = session.afterTyping(6);
    EXPECT_EQ(rowText(declined, 16), "    --> n");
    EXPECT_EQ(rowText(declined, 17), "Wingman data imported...");
    EXPECT_EQ(rowText(declined, 18), "Please hit <Enter> to continue...");
    Rows afterDecline = REPLACE_SCREEN;
    afterDecline[5] = "C. Imported";
    EXPECT_EQ(screenRows(session.afterTyping(7)), afterDecline);

    afterDecline[3] = "A. Imported";
    // The eleventh line is the <Enter> after the second import, so the replace question now shows
    // both imports.
    EXPECT_EQ(screenRows(session.afterTyping(11)), afterDecline);
    std::string saved = roster;
    putImported(saved, 0);
    putImported(saved, 2);
    EXPECT_EQ(rosterNow(), saved);
}

// The counterpart of the test above: with no later "y" before leaving, the declined import never
// reaches the file.
TEST_F(WingmanExchange, DeclinedImportLeavesTheRosterAsItWas) {
    writeFileBytes(exchange(), entry(IMPORTED));
    session.type({"b", "1", "i", "c", "a", "n", "", "q", "q"});
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(rosterNow(), roster);
}

// Separates the two results of importWingmen: the outcome says whether a save was confirmed, while
// the table passed in shows the imports. In the second case they differ: the outcome is discarded,
// yet wingman C is already "Imported". In the third, a later "n" does not undo the earlier saved.
TEST_F(WingmanExchange, AnImportReturnsSavedOnlyWhenOneOfItsSavesWasConfirmedAndKeepsEveryImportInTheTable) {
    struct Case {
        std::vector<std::string> lines;
        PilotOutcome outcome;
        std::string wingmanC;
    };
    const Case cases[] = {
        {{"c", "a", "y", "", "q"}, PilotOutcome::saved, "Imported"},
        {{"c", "a", "n", "", "q"}, PilotOutcome::discarded, "Imported"},
        {{"c", "a", "y", "", "a", "a", "n", "", "q"}, PilotOutcome::saved, "Imported"},
        {{"c", "q", "q"}, PilotOutcome::discarded, "WingC"},
    };
    writeFileBytes(exchange(), entry(IMPORTED));
    for (const Case& c : cases) {
        // An earlier case may have saved its import, so the original roster goes back on disk
        // before the slot is loaded again.
        writeRoster();
        LoadedPilot loaded = loadSlot(session.program.folder, 0, noInterrupts);
        session.terminal.lines.assign(c.lines.begin(), c.lines.end());
        // The number of lines tells the cases apart in a failure message, though the first two
        // both have 5.
        EXPECT_EQ(importWingmen(session.program, loaded), c.outcome) << c.lines.size();
        // An empty queue shows that the function read its whole script and returned at the last
        // "q", not before.
        EXPECT_TRUE(session.terminal.lines.empty());
        EXPECT_EQ(nameText(loaded.wingmen[2].name), c.wingmanC);
    }
}

TEST_F(WingmanExchange, ImportPromptsAskAgainAndQAtTheEntryPromptGoesBackToTheReplaceQuestion) {
    writeFileBytes(exchange(), entry(IMPORTED));
    // The three "q" lines step back one level each: from the entry list to the replace question,
    // from there to the main menu, and out of the program.
    session.type({"b", "1", "i", "x", "c", "", "b", "q", "q", "q"});
    EXPECT_EQ(session.run(), 0);

    const Screen& wrongWingman = session.afterTyping(4);
    EXPECT_EQ(rowText(wrongWingman, 10), "--> x");
    EXPECT_EQ(rowText(wrongWingman, 11), "Please type in a valid selection.");
    EXPECT_EQ(rowText(wrongWingman, 12), "--->");
    EXPECT_EQ(wrongWingman.column, 9);
    EXPECT_EQ(wrongWingman.row, 12);

    const Screen& entries = session.afterTyping(5);
    EXPECT_EQ(rowText(entries, 12), "--->    c");
    EXPECT_EQ(rowText(entries, 14), "Which wingman do you want to import from disk?");
    EXPECT_EQ(rowText(entries, 16), "A. Imported");
    EXPECT_EQ(rowText(entries, 17), "Quit");
    EXPECT_EQ(rowText(entries, 19), "-->");

    // An empty line and a letter that picks no entry are both asked again.
    const Screen& noEntry = session.afterTyping(7);
    // The empty answer was given at row 19, so its complaint is on row 20 and the next prompt on
    // row 21. The answer "b" fails there because the file holds a single entry, and the pair
    // repeats on rows 22 and 23.
    EXPECT_EQ(rowText(noEntry, 20), "Please type in a valid selection.");
    EXPECT_EQ(rowText(noEntry, 21), "--->    b");
    EXPECT_EQ(rowText(noEntry, 22), "Please type in a valid selection.");
    EXPECT_EQ(rowText(noEntry, 23), "--->");
    EXPECT_EQ(noEntry.row, 23);

    EXPECT_EQ(screenRows(session.afterTyping(8)), REPLACE_SCREEN);
    EXPECT_EQ(rowText(session.afterTyping(9), 3), "Welcome to the VARNOK Roster Editor(v2).  Please select a choice");
    EXPECT_EQ(rosterNow(), roster);
}

// The test writes no exchange file of its own. Import still asks which wingman to replace first,
// and only then reports that there is nothing to pick and returns to that question.
TEST_F(WingmanExchange, AnEmptyExchangeFileSaysThereIsNothingToImport) {
    session.type({"b", "1", "i", "b", "", "q", "q"});
    EXPECT_EQ(session.run(), 0);
    const Screen& nothing = session.afterTyping(4);
    Rows expected = REPLACE_SCREEN;
    expected.back() = "--> b";
    expected.insert(expected.end(), {"", "The exchange file holds no wingmen: there is nothing to import.",
                                     "Please hit <Enter> to continue..."});
    EXPECT_EQ(screenRows(nothing), expected);
    // The message offers no letter to type, so nothing in its row may be highlighted.
    EXPECT_EQ(colourMap(nothing, 12).find('V'), std::string::npos);
    EXPECT_EQ(nothing.row, 14);
    EXPECT_EQ(screenRows(session.afterTyping(5)), REPLACE_SCREEN);
    EXPECT_EQ(rosterNow(), roster);
}

TEST_F(WingmanExchange, EntriesPastTheSixteenthArePagedAndCanBePicked) {
    std::string file;
    for (int k = 1; k <= 30; ++k) {
        std::vector<std::string> lines = IMPORTED;
        lines[0] = "Entry " + std::to_string(k);
        file += entry(lines);
    }
    writeFileBytes(exchange(), file);
    // The three "+" go to page 2, round to page 1 and to page 2 again. There "o" is refused and
    // "l" accepted, so letters are matched against the page on show and not against the whole
    // list.
    session.type({"b", "1", "i", "a", "+", "+", "+", "o", "l", "y", "", "q", "q"});
    EXPECT_EQ(session.run(), 0);

    // The first page follows on under the replace question and scrolls it up by eight rows.
    Rows firstPage = {"", "--> a", "", "Which wingman do you want to import from disk?", "Wingmen names:"};
    for (int k = 1; k <= 16; ++k)
        firstPage.push_back(std::string(1, static_cast<char>('A' + k - 1)) + ". Entry " + std::to_string(k));
    firstPage.insert(firstPage.end(), {"Quit", "+. Next page of entries (this is page 1)", "", "-->"});
    EXPECT_EQ(screenRows(session.afterTyping(4)), firstPage);
    EXPECT_EQ(coloursAt(session.afterTyping(4), 1, 23, 2), "VL");

    Rows secondPage = {"", "", "Which wingman do you want to import from disk?", "Wingmen names:"};
    for (int k = 17; k <= 30; ++k)
        secondPage.push_back(std::string(1, static_cast<char>('A' + k - 17)) + ". Entry " + std::to_string(k));
    // The last page says that its page key goes back to the first.
    secondPage.insert(secondPage.end(),
                      {"Quit", "+. Back to the first page of entries (this is page 2, the last)", "", "-->"});
    EXPECT_EQ(screenRows(session.afterTyping(5)), secondPage);
    EXPECT_EQ(session.afterTyping(5).row, 22);

    // The page key goes round to the first page, on a screen of its own.
    const Screen& again = session.afterTyping(6);
    EXPECT_EQ(rowText(again, 3), "Which wingman do you want to import from disk?");
    EXPECT_EQ(rowText(again, 5), "A. Entry 1");
    EXPECT_EQ(rowText(again, 20), "P. Entry 16");
    EXPECT_EQ(rowText(again, 22), "+. Next page of entries (this is page 1)");

    // The second page has no O; L is its twelfth entry, entry 28.
    EXPECT_EQ(rowText(session.afterTyping(8), 23), "Please type in a valid selection.");
    std::string saved = roster;
    // L is the twelfth letter and page 2 starts at entry 17, so the pick is 17 + 11 = 28.
    putImported(saved, 0, "Entry 28");
    EXPECT_EQ(rosterNow(), saved);
}

// Each case damages one part of an entry and expects the refusal right after the pick, before any
// question about saving. The run must then return to the replace question with both files
// unchanged.
TEST_F(WingmanExchange, HandEditedEntriesAreRefusedWithAMessageNamingTheFault) {
    // `line` counts from 0 within the entry: 0 is the name, 1 the rank, 2 to 9 the medals and 10
    // the face.
    auto with = [](std::size_t line, const std::string& text) {
        std::vector<std::string> lines = IMPORTED;
        lines[line] = text;
        return entry(lines);
    };
    struct Case {
        std::string file;
        std::string message;
    };
    // Faces are compared to the blank: "forward in cockpit" lacks one of the two blanks in the
    // known label. "?" is 63, just below the "@" that stands for a count of 0. The last case ends
    // after three of the eleven lines.
    const std::vector<Case> cases = {
        {with(1, "Major"), "Entry not imported: its rank line is none of the known ranks."},
        {with(10, "forward in cockpit"), "Entry not imported: its face line is none of the known faces."},
        {with(4, ""), "Entry not imported: its SS medal line is empty or holds no medal count."},
        {with(2, "?"), "Entry not imported: its CMOH medal line is empty or holds no medal count."},
        {"Half\r\nWOC\r\n@\r\n", "Entry not imported: it is cut short by the end of the exchange file."},
    };
    for (const Case& c : cases) {
        // A session of its own keeps the screen numbers and the files of one case away from the
        // next.
        ScriptedSession one;
        writeFileBytes(one.folder / "roster.dat", roster);
        writeFileBytes(one.folder / "vnokwing.dat", c.file);
        one.type({"b", "1", "i", "a", "a", "", "q", "q"});
        EXPECT_EQ(one.run(), 0);
        const Screen& refused = one.snapshot(5);
        EXPECT_EQ(rowText(refused, 17), "--> a") << c.message;
        EXPECT_EQ(rowText(refused, 18), c.message);
        EXPECT_EQ(rowText(refused, 19), "Please hit <Enter> to continue...");
        EXPECT_EQ(coloursAt(refused, 1, 18, 5), "LLLLL");
        EXPECT_EQ(screenRows(one.snapshot(6)), REPLACE_SCREEN) << c.message;
        EXPECT_EQ(readFileBytes(one.folder / "roster.dat"), roster);
        EXPECT_EQ(readFileBytes(one.folder / "vnokwing.dat"), c.file);
    }
}

TEST_F(WingmanExchange, ALongNameIsListedInFullAndImportedCutToElevenCharacters) {
    std::vector<std::string> lines = IMPORTED;
    lines[0] = "Maximilian Longname";
    // The lines end in a bare LF here, so import has to accept that as well as the CR LF that
    // export writes.
    writeFileBytes(exchange(), entry(lines, "\n"));
    session.type({"b", "1", "i", "d", "a", "y", "", "q", "q"});
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(rowText(session.afterTyping(4), 14), "A. Maximilian Longname");
    EXPECT_EQ(rowText(session.afterTyping(7), 7), "D. Maximilian");
    std::string saved = roster;
    // Eleven characters of the name are "Maximilian" and the blank after it. The blank is stored
    // in the roster, although the screen row compared above shows none.
    putImported(saved, 3, "Maximilian ");
    EXPECT_EQ(rosterNow(), saved);
}

// The first name has 88 characters, 91 with "A. " in front, so 80 fill one row and 11, "lry Troop
// B", go to the next. The second has 889, or 892 with the letter: eleven full rows and 12
// characters more. The break falls at column 80 even within a word, and blanks at the end of a row
// do not show in the expected text.
TEST_F(WingmanExchange, ANameLineWiderThanARowWrapsPastColumnEightyAndScrollsTheList) {
    const std::string sentence =
        "Chief Warrant Officer Maximilian Augustus Longname, Second Squadron, Air Cavalry Troop B";
    std::string tenTimes = sentence;
    for (int k = 1; k < 10; ++k)
        tenTimes += " " + sentence;
    const struct {
        std::string name;
        Rows listed;
    } cases[] = {
        {sentence,
         {"", "", "Which wingman do you want to replace?", "A. WingA", "B. WingB", "C. WingC", "D. WingD", "Quit", "",
          "--> d", "", "Which wingman do you want to import from disk?",
          "Wingmen names:", "A. Chief Warrant Officer Maximilian Augustus Longname, Second Squadron, Air Cava",
          "lry Troop B", "Quit", "", "-->"}},
        // Twelve rows from row 14: the screen scrolls up by three.
        {tenTimes,
         {"A. WingA",
          "B. WingB",
          "C. WingC",
          "D. WingD",
          "Quit",
          "",
          "--> d",
          "",
          "Which wingman do you want to import from disk?",
          "Wingmen names:",
          "A. Chief Warrant Officer Maximilian Augustus Longname, Second Squadron, Air Cava",
          "lry Troop B Chief Warrant Officer Maximilian Augustus Longname, Second Squadron,",
          " Air Cavalry Troop B Chief Warrant Officer Maximilian Augustus Longname, Second",
          "Squadron, Air Cavalry Troop B Chief Warrant Officer Maximilian Augustus Longname",
          ", Second Squadron, Air Cavalry Troop B Chief Warrant Officer Maximilian Augustus",
          " Longname, Second Squadron, Air Cavalry Troop B Chief Warrant Officer Maximilian",
          " Augustus Longname, Second Squadron, Air Cavalry Troop B Chief Warrant Officer M",
          "aximilian Augustus Longname, Second Squadron, Air Cavalry Troop B Chief Warrant",
          "Officer Maximilian Augustus Longname, Second Squadron, Air Cavalry Troop B Chief",
          " Warrant Officer Maximilian Augustus Longname, Second Squadron, Air Cavalry Troo",
          "p B Chief Warrant Officer Maximilian Augustus Longname, Second Squadron, Air Cav",
          "alry Troop B",
          "Quit",
          "",
          "-->"}},
    };
    for (const auto& c : cases) {
        ScriptedSession one;
        writeFileBytes(one.folder / "roster.dat", roster);
        std::vector<std::string> lines = IMPORTED;
        lines[0] = c.name;
        writeFileBytes(one.folder / "vnokwing.dat", entry(lines));
        one.type({"b", "1", "i", "d", "a", "y", "", "q", "q"});
        EXPECT_EQ(one.run(), 0);
        EXPECT_EQ(screenRows(one.afterTyping(4)), c.listed) << c.name.size();
        // The entry listed in full is the one imported, its name cut to eleven characters.
        EXPECT_EQ(rowText(one.afterTyping(7), 7), "D. Chief Warra") << c.name.size();
        std::string saved = roster;
        putImported(saved, 3, "Chief Warra");
        EXPECT_EQ(readFileBytes(one.folder / "roster.dat"), saved) << c.name.size();
    }
}

// Puts a folder where the exchange file should be, so using it as a file fails in both directions.
// The error code becomes the program's exit status, and the roster must come through unchanged.
TEST_F(WingmanExchange, FailuresOnTheExchangeFileStopTheProgramWithTheSystemsCode) {
    for (const char* direction : {"e", "i"}) {
        ScriptedSession one;
        writeFileBytes(one.folder / "roster.dat", roster);
        std::filesystem::create_directory(one.folder / "vnokwing.dat");
        // The lines after "a" are there for a program that carries on: it could then reach a
        // normal end with status 0 and fail the comparison with EISDIR.
        one.type({"b", "1", direction, "a", "", "q", "q"});
        EXPECT_EQ(one.run(), EISDIR) << direction;
        EXPECT_EQ(readFileBytes(one.folder / "roster.dat"), roster);
    }
}
