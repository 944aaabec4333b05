/*
 * Checks the editors in which the player picks a numbered label, from the drawn screen to the byte
 * stored in the roster. One table describes each editor, and a single test types the same series
 * of wrong and right answers into all of them, comparing the screen after each line typed. A
 * second test sets several labels in one session and reads them back from the pilot screen.
 */
#include <gtest/gtest.h>

#include "screens/editor/editor_fixture.h"

using namespace varnok;

namespace {

// One choice-list editor as the player meets it, and what a valid choice leaves in the slot.
struct ChoiceCase {
    // Rows and columns count from 1. The message goes to messageRow and the repeated prompt to the
    // row below it; inputColumn is where the cursor then waits, after the prompt's first trailing
    // blank. The offset and code name the one byte of the slot that the valid choice changes.
    std::string letter;
    std::vector<std::string> screen;  // the whole first screen, trailing blanks dropped
    int promptRow;
    std::string prompt;
    std::string message;
    int messageRow;
    std::string rePrompt;
    int inputColumn;
    std::string choice;
    int offset;
    std::uint8_t code;
};

// The code is mostly the choice less one, as with insignia 18 stored as 17. Status is the
// exception: choice 2 is stored as 2, since Replacement, which the list does not offer, is a
// status too. The answer " 2 7" also shows that leading blanks are skipped and only the first
// number counts.
const std::vector<ChoiceCase> CHOICE_CASES = {
    {"a",
     {"Valid status choices:", "", "1 Active        2 Retired", "3 MIA           4 KIA", "", "Old status: Replacement",
      "New status:"},
     7,
     "New status: ",
     "Please type in a number between 1 and 4",
     7,
     "New Status:       ",
     13,
     " 2 7",
     STATUS_OFFSET,
     2},
    {"G",
     {"Valid squadron insignias:", "", " 1 1st air cavalry                2 Indian head",
      " 3 Falcon in circle               4 Vertical sword", " 5 Cobra with wings               6 Chop and drop",
      " 7 Skull and wings                8 Falcon in triangle", " 9 Two crossed swords            10 Hornet",
      "11 Lightning bolt and wings      12 Cougar", "13 101st air assault division    14 82nd airborne",
      "15 Scorpion                      16 Ace of spades", "17 Sword and helmet              18 Star and five stripes",
      "", "Old squadron insignia: 101st air assault division", "New squadron insignia:"},
     14,
     "New squadron insignia: ",
     "Please type in a number between 1 and 18",
     14,
     "New Squadron insignia:       ",
     24,
     "18",
     INSIGNIA_OFFSET,
     17},
    {"r",
     {"Valid ranks", " 1 WOC   2 WO1   3 WO2   4 WO3   5 WO4   6 2LT", " 7 1LT   8 CPT   9 MAJ  10 LTC  11 COL  12 BG",
      "", "Old rank: CPT", "New rank:"},
     6,
     "New rank: ",
     "Please type in a number between 1 and 12",
     5,
     "New rank:       ",
     11,
     "12",
     RANK_OFFSET,
     11},
    {"F",
     {"Valid flight configuration choices:", "", "1 Training      2 Single", "3 Simulated     4 Flight", "5 Campaign",
      "", "Old flight configuration: Training", "New flight configuration:"},
     8,
     "New flight configuration: ",
     "Please type in a number between 1 and 5",
     8,
     "New flight configuration:       ",
     27,
     "4",
     FLIGHT_CONFIG_OFFSET,
     3},
    {"o",
     {"Valid area of operation choices:", "", "1 Central Europe        2 Middle East",
      "3 Antarctica            4 Phillipines", "", "Old area of operation: Central Europe", "New area of operation:"},
     7,
     "New area of operation: ",
     "Please type in a number between 1 and 4",
     7,
     "New area of operation:       ",
     24,
     "4",
     AREA_OFFSET,
     3},
};

// The number of choices: the last number of the range message.
std::string highestChoice(const ChoiceCase& c) { return c.message.substr(c.message.rfind(' ') + 1); }

}  // namespace

TEST(ChoiceLists, EachMemberDrawsAsksReasksInPlaceAndStoresItsLabel) {
    for (const ChoiceCase& c : CHOICE_CASES) {
        SCOPED_TRACE(c.letter);
        EditorRun test;
        // One above the highest choice, 5 for the status list, to test the upper limit exactly.
        const std::string tooHigh = std::to_string(std::stoi(highestChoice(c)) + 1);
        // The letter opens the editor, four wrong answers follow, then the valid one; the last two
        // entries end the session with the change saved.
        test.runEditing({c.letter, "0", "seven", tooHigh, "-1", c.choice, "e", "y"});

        const Screen& first = test.afterTyping(1);
        EXPECT_EQ(screenRows(first), c.screen);
        for (int row = 1; row <= static_cast<int>(c.screen.size()); ++row)
            EXPECT_EQ(colourMap(first, row).find_first_not_of("L "), std::string::npos) << row;
        // screenRows drops trailing blanks, so the prompt's own last blank and the cursor after it
        // are checked separately.
        EXPECT_EQ(textAt(first, 1, c.promptRow, static_cast<int>(c.prompt.size())), c.prompt);
        EXPECT_EQ(first.column, static_cast<int>(c.prompt.size()) + 1);
        EXPECT_EQ(first.row, c.promptRow);
        EXPECT_EQ(first.colour, VALUE_COLOUR);

        // Every wrong answer, a word included, gives the same two rows: the screen never scrolls.
        std::vector<std::string> reasked = c.screen;
        // For most editors the message replaces the first prompt and the new prompt needs one row
        // more: the status screen grows from 7 rows to 8. For ranks the message covers the old
        // rank in row 5, and the new prompt stands in row 6 where the first one was.
        reasked.resize(static_cast<std::size_t>(c.messageRow + 1));
        reasked[static_cast<std::size_t>(c.messageRow - 1)] = c.message;
        reasked[static_cast<std::size_t>(c.messageRow)] = c.rePrompt.substr(0, c.rePrompt.find_last_not_of(' ') + 1);
        for (std::size_t typed = 2; typed <= 5; ++typed) {
            const Screen& screen = test.afterTyping(typed);
            EXPECT_EQ(screenRows(screen), reasked) << typed;
            // Compared with its trailing blanks, which wipe the wrong answer typed there before.
            EXPECT_EQ(rowBytes(screen, c.messageRow + 1).substr(0, c.rePrompt.size()), c.rePrompt);
            EXPECT_EQ(coloursAt(screen, 1, c.messageRow, static_cast<int>(c.message.size())),
                      std::string(c.message.size(), 'L'));
            EXPECT_EQ(screen.column, c.inputColumn);
            EXPECT_EQ(screen.row, c.messageRow + 1);
            EXPECT_EQ(screen.colour, VALUE_COLOUR);
        }
        // The whole roster is compared, so none of the wrong answers may have left a trace in any
        // other byte.
        EXPECT_EQ(test.savedRoster(), test.rosterWith({{c.offset, c.code}}));
    }
}

TEST_F(EditorTest, TheStoredLabelIsExactAndShownOnThePilotScreen) {
    runEditing({"r", "12", "f", "4", "o", "4", "a", "4", "g", "1", "d", "r", "12", "q"});
    // The eleventh line typed is the d that shows the pilot screen, after five editors of two
    // lines each. The twelfth opens the rank editor again.
    const Screen& screen = afterTyping(11);
    EXPECT_EQ(rowBytes(screen, 1).substr(0, 23), "Name/Rank : BG   Smith ");
    EXPECT_EQ(rowText(screen, 16), "Flight configuration: Flight");
    EXPECT_EQ(rowText(screen, 17), "Area of operations: Phillipines");
    EXPECT_EQ(rowText(screen, 14).substr(0, 11), "Status: KIA");
    // The text in front of the label ends in 123 and no blank separates the two, so the digits run
    // together with "1st air cavalry".
    EXPECT_EQ(rowText(screen, 4), "ABCDEFGHIJKLMNOPQRSTUVWXYZ1231st air cavalry");
    // The old-value line of the next editor shows the label as stored, trailing blank included.
    EXPECT_EQ(rowBytes(afterTyping(12), 5).substr(0, 14), "Old rank: BG  ");
}
