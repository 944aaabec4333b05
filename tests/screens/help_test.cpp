/*
 * Presses F1 at the program's questions and checks the help page drawn there, then lets the script
 * answer the question to show that help did not consume it. F1 is a special line in the script: it
 * adds a screen to helpScreens but does not count as a typed answer, so helpRows and afterTyping
 * are numbered separately. A script has to go on until it leaves the main menu, because running
 * out of input ends the run with a status other than 0. Long help texts may wrap, so they are
 * looked up with holdsText, while titles and key lists are compared row by row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/editor/editor_fixture.h"
#include "support/exchange_entry.h"
#include "tui/help.h"

using namespace varnok;

namespace {

// Put among the answers of a script to stand for the F1 key at that point.
const std::string F1(HELP_LINE);

using Rows = std::vector<std::string>;

// The rows of the help drawn at the n-th F1 of a run.
Rows helpRows(const ScriptedSession& session, std::size_t n) { return screenRows(session.terminal.helpScreens.at(n)); }

// A help page's first row, the rows of what the question takes and of how to go back.
struct HelpCase {
    // Only names the case in a failure's trace; it is not compared with the page.
    std::string question;
    std::vector<std::string> keysBefore;  // typed after the main-menu letter A and pilot 2, before F1
    // Has to answer the open question first. The medal case, for one, still owes six of its eight
    // counts before "q" can reach the pilot screen.
    std::vector<std::string> keysAfter;   // typed after F1, up to the main menu
    std::string title;
    // The pages of the letter menus have none: they list their letters instead.
    std::string answer;  // empty: the page has no answer row
    std::string goBack;
};

// The ranges depend on the question and on the pilot, so a change to the fixture's campaigns or to
// a list of choices changes the expected text.
const std::vector<HelpCase> EDITOR_CASES = {
    {"pilot screen",
     {},
     {"q"},
     "Help: the pilot screen. Type a letter, then press Enter.",
     "",
     "Q goes back to the main menu without saving; E saves first."},
    // 3 campaigns leave the missions word room for up to 99 missions.
    {"missions",
     {"i"},
     {"42", "q"},
     "Help: the number of missions",
     "A whole number from 0 to 99.",
     "Esc keeps the old number and goes back to the pilot screen."},
    {"a medal count after some",
     {"m", "1", "2"},
     {"3", "4", "5", "6", "7", "8", "q"},
     "Help: the medal counts",
     "A count from 0 to 255 for each of the eight medals, one after another. Enter alone keeps no count: the "
     "cursor moves to the next line, where the count is still awaited. To keep a count, type it again.",
     "Esc keeps all eight old counts and goes back to the pilot screen."},
    {"name",
     {"n"},
     {"Jones", "q"},
     "Help: the pilot's name",
     "Up to 25 characters; any more are cut off. An empty answer leaves the name empty.",
     "Esc keeps the old name and goes back to the pilot screen."},
    {"status",
     {"a"},
     {"1", "q"},
     "Help: the status",
     "The number of a choice, from 1 to 4, as listed.",
     "Esc keeps the old choice and goes back to the pilot screen."},
    {"switch",
     {"h", "d"},
     {"1", "q", "q"},
     "Help: the landings switch",
     "The number of a setting, from 1 to 2, as listed. Any other answer keeps the old setting.",
     "Esc keeps the old setting and goes back to the reality switches."},
    {"switch menu",
     {"h"},
     {"q", "q"},
     "Help: the reality switches. Type a letter, then press Enter.",
     "",
     "Q goes back to the pilot screen."},
    {"wingman face",
     {"w", "b", "f"},
     {"3", "e", "e", "q"},
     "Help: the wingman's face",
     "The number of a choice, from 1 to 30, as listed.",
     "Esc keeps the old choice and goes back to the wingman's screen."},
    {"wingman menu",
     {"w", "b"},
     {"e", "e", "q"},
     "Help: a wingman. Type a letter, then press Enter.",
     "",
     "E goes back to the list of wingmen."},
    {"wingmen list",
     {"w"},
     {"e", "q"},
     "Help: the wingmen. Type a letter, then press Enter.",
     "",
     "E goes back to the pilot screen."},
    {"save",
     {"e"},
     {"n", "q"},
     "Help: saving the pilot. Type a letter, then press Enter.",
     "",
     "N goes back without writing anything."},
};

// Whether the rows hold the text as one row or, wrapped at a blank, as the rows that follow.
bool holdsText(const Rows& rows, const std::string& text) {
    // Tries each row as the start and joins the next ones with single blanks until the result is
    // at least as long as the text. The match must be exact, so the text has to begin at the start
    // of a row and end at the end of one. For "a b c" wrapped as "a b" and "c", the join from the
    // first row gives the whole text. An empty text would match any blank row, so callers leave
    // empty texts out.
    for (std::size_t first = 0; first < rows.size(); ++first) {
        std::string joined = rows[first];
        for (std::size_t next = first + 1; joined.size() < text.size() && next < rows.size(); ++next)
            joined += " " + rows[next];
        if (joined == text)
            return true;
    }
    return false;
}

}  // namespace

TEST(HelpKey, TheMainMenuShowsItsLettersTheirHelpAndHowToLeave) {
    ScriptedSession session;
    writeFileBytes(session.folder / "roster.dat", editorRoster());
    session.type({F1, "q"});
    ASSERT_EQ(session.run(), 0);
    Rows expected = {
        "Help: the main menu. Type a letter, then press Enter.",
        "",
        " A  Choose a pilot and edit it.",
        " B  Choose a pilot and copy one of its wingmen to or from vnokwing.dat.",
        " C  Choose a pilot and write its record to a file or print it.",
        " Q  Leave the editor.",
        "",
        "Q leaves the editor.",
    };
    // Fills up with blank rows so that the closing line falls exactly on HELP_CLOSE_ROW, whatever
    // the number of letters above it.
    expected.resize(HELP_CLOSE_ROW - 1);
    expected.emplace_back(HELP_CLOSE_TEXT);
    const Screen& help = session.terminal.helpScreens.at(0);
    EXPECT_EQ(screenRows(help), expected);
    // The colours follow the text " A  C": the letter to type is marked V and its description L.
    EXPECT_EQ(colourMap(help, 3).substr(0, 5), " V  L");
    // F1 is no answer: the menu was asked once, and Q then answered it.
    EXPECT_EQ(session.terminal.snapshots.size(), 1u);
}

TEST(HelpKey, EveryEditorQuestionShowsItsOwnHelpAndTheAnswerAfterItIsTaken) {
    for (const HelpCase& c : EDITOR_CASES) {
        SCOPED_TRACE(c.question);
        // A new run for each case, so no answer carries over and the page wanted is the first help
        // screen.
        EditorRun test;
        std::vector<std::string> keys = c.keysBefore;
        keys.push_back(F1);
        keys.insert(keys.end(), c.keysAfter.begin(), c.keysAfter.end());
        test.runEditing(keys);
        const Rows rows = helpRows(test.session, 0);
        // Guards front() and back() below, which must not be called on an empty vector.
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), c.title);
        EXPECT_EQ(rows.back(), HELP_CLOSE_TEXT);
        // An empty answer means that the page has no such row, and searching for it would succeed
        // on a blank row.
        if (!c.answer.empty()) {
            EXPECT_TRUE(holdsText(rows, c.answer)) << testing::PrintToString(rows);
        }
        EXPECT_TRUE(holdsText(rows, c.goBack)) << testing::PrintToString(rows);
    }
}

// Asks for help twice in one run, at the missions prompt and at the menu that follows, to show
// that each question brings its own page.
TEST(HelpKey, APromptsHelpListsTheTypingKeysAndTheMenusHelpComesBackAfterIt) {
    EditorRun test;
    test.runEditing({"i", F1, "42", F1, "q"});
    const Rows prompt = helpRows(test.session, 0);
    const Rows typing = {" Enter                   Take the answer.",
                         " Esc                     Go back without changing anything.",
                         " Backspace, Delete       Erase the character before or under the cursor.",
                         " Left, Right, Home, End  Move the cursor in the answer.",
                         " Ctrl-U                  Erase everything before the cursor.",
                         " Ctrl-L                  Draw the screen again.",
                         " Ctrl-C                  Leave the editor at once; changes not saved are lost."};
    // Skips the title and the blank row below it; the seven rows after them are the keys.
    EXPECT_EQ(Rows(prompt.begin() + 2, prompt.begin() + 9), typing);
    // The pilot screen's own help, all nineteen letters of it, once the missions are answered.
    const Rows menu = helpRows(test.session, 1);
    EXPECT_EQ(menu.front(), "Help: the pilot screen. Type a letter, then press Enter.");
    EXPECT_EQ(menu[2], " N  Change the pilot's name.");
    EXPECT_EQ(menu[20], " D  Draw the pilot screen again.");
    // The run ends with "q" at the pilot screen, so the 42 shown there is never written.
    EXPECT_EQ(test.savedRoster(), test.roster);
    // Two answers were typed by then, "i" and "42"; the F1 between them is not counted.
    EXPECT_EQ(rowText(test.afterTyping(2), 10).substr(0, 23), "Number of missions:  42");
}

// The upper limit follows from the campaigns just typed, not from those in the file: 327 times 100
// plus 67 is 32767, the largest signed 16-bit value.
TEST(HelpKey, TheCampaignsNarrowTheMissionsRangeTheHelpGives) {
    EditorRun test;
    test.runEditing({"c", "327", "i", F1, "0", "q"});
    EXPECT_TRUE(holdsText(helpRows(test.session, 0), "A whole number from 0 to 67."));
}

TEST(HelpKey, TheExchangeAndReportQuestionsShowTheirHelp) {
    // One entry of the exchange file: a name, a rank, eight one-byte strings, among them a byte
    // outside ASCII, and a face label.
    const std::vector<std::string> entryLines = {"Imported",           "MAJ", "E", "@", "A", "`", "h", "{", "\xFF", "Z",
                                                 "forward  in cockpit"};
    // Stands for a path in the session's folder.
    const std::string REPORT_PATH = "<report>";
    struct Case {
        std::vector<std::string> keys;
        Rows expectedRows;  // rows 3 onwards, up to the row that tells how to go back
    };
    // The letter ranges come from the data: A-D for the pilot's four wingmen, A-C for the three
    // entries written to vnokwing.dat below. In the import case, one "q" goes back to the choice
    // of wingman, and two more are needed to leave the program.
    const std::vector<Case> cases = {
        {{"b", "1", F1, "x", "q"},
         {" I  Put an entry of the exchange file in place of one of the pilot's wingmen.",
          " E  Add one of the pilot's wingmen to the exchange file.", "",
          "Any other answer goes back to the main menu."}},
        {{"b", "1", "e", F1, "q", "q"},
         {" A-D  Add the wingman of this letter to the exchange file.", " Q    Go back to the main menu.", "",
          "Q goes back to the main menu."}},
        {{"b", "1", "i", "a", F1, "q", "q", "q"},
         {" A-C  Put the entry of this letter in place of the wingman chosen.", " Q    Go back without importing.", "",
          "Q goes back to the choice of the wingman to replace."}},
        {{"c", "1", F1, "d", REPORT_PATH, "q"},
         {" D  Write the record to a file at a path you type.", " P  Print the record.", "",
          "This question has no way back: it waits for D or P."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        ScriptedSession session;
        writeFileBytes(session.folder / "roster.dat", editorRoster());
        writeFileBytes(session.folder / "vnokwing.dat", entry(entryLines) + entry(entryLines) + entry(entryLines));
        // The folder belongs to the session made in this pass, so the real path can only be filled
        // in here.
        for (const std::string& key : c.keys)
            session.terminal.lines.push_back(key == REPORT_PATH ? (session.folder / "report.txt").string() : key);
        // Status 0 shows that the answers after F1 led out of the program, not just that the page
        // was drawn.
        ASSERT_EQ(session.run(), 0);
        const Rows rows = helpRows(session, 0);
        // The range built next would run past the end of a shorter page, so stop here instead.
        ASSERT_GE(rows.size(), 2 + c.expectedRows.size());
        EXPECT_EQ(Rows(rows.begin() + 2, rows.begin() + 2 + static_cast<long>(c.expectedRows.size())), c.expectedRows);
    }
}

// One run with two help screens: number 0 at the list of pilots and number 1 at the report path.
TEST(HelpKey, ThePilotListAndTheReportPathSayWhatTheyTakeAndThatEscGoesBackToTheMainMenu) {
    ScriptedSession session;
    writeFileBytes(session.folder / "roster.dat", editorRoster());
    session.type({"c", F1, "1", "d", F1, (session.folder / "report.txt").string(), "q"});
    ASSERT_EQ(session.run(), 0);
    const Rows list = helpRows(session, 0);
    EXPECT_EQ(list.front(), "Help: the list of pilots");
    EXPECT_EQ(list[3], " Esc                     Go back without changing anything.");
    EXPECT_TRUE(holdsText(list, "The number of a pilot, from 1 to 6."));
    EXPECT_TRUE(holdsText(list, "Esc goes back to the main menu. Choosing a pilot writes nothing."));
    const Rows path = helpRows(session, 1);
    EXPECT_EQ(path.front(), "Help: writing the record to a file");
    EXPECT_EQ(path[3], " Esc                     Go back without changing anything.");
    EXPECT_TRUE(holdsText(path, "A path and name for the file, up to 255 characters. A relative path starts in the "
                                "folder the editor was started in; ~/ starts in your home folder."));
    EXPECT_TRUE(holdsText(path, "Esc goes back to the main menu without writing the record."));
    // The path typed after the second F1 was taken as the answer and the record written.
    EXPECT_TRUE(std::filesystem::exists(session.folder / "report.txt"));
}

TEST(HelpKey, EveryLetterQuestionSaysThatALetterIsTakenWithEnter) {
    const std::vector<std::string> entryLines = {"Imported",           "MAJ", "E", "@", "A", "`", "h", "{", "\xFF", "Z",
                                                 "forward  in cockpit"};
    // Only the title is compared here, so a single entry in the exchange file is enough.
    const std::vector<std::vector<std::string>> runs = {
        {"b", "1", F1, "x", "q"},                 // import or export
        {"b", "1", "i", "a", F1, "q", "q", "q"},  // the exchange file's entries
        {"c", "1", F1, "d", "<report>", "q"},     // disk or printer
    };
    for (const std::vector<std::string>& keys : runs) {
        SCOPED_TRACE(testing::PrintToString(keys));
        ScriptedSession session;
        writeFileBytes(session.folder / "roster.dat", editorRoster());
        writeFileBytes(session.folder / "vnokwing.dat", entry(entryLines));
        for (const std::string& key : keys)
            session.terminal.lines.push_back(key == "<report>" ? (session.folder / "report.txt").string() : key);
        ASSERT_EQ(session.run(), 0);
        EXPECT_TRUE(helpRows(session, 0).front().ends_with(". Type a letter, then press Enter."))
            << helpRows(session, 0).front();
    }
}
