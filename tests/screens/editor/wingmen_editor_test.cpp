/*
 * Walks through the wingmen list, a wingman's own screen and its rank, face, name and medal
 * editors, then checks the screens and the bytes saved. Control nests: "w" opens the list, a
 * letter opens a wingman, "e" steps back one level, and a further "e" with "y" at the pilot screen
 * saves. Tests adjust the roster member before runEditing and afterwards use it as the base for
 * the expected file. Ranks and faces are typed from 1 but stored from 0, and faces pass through a
 * label that several codes can share.
 */
#include <gtest/gtest.h>

#include "roster/code_tables.h"
#include "screens/editor/editor_fixture.h"

using namespace varnok;

namespace {

const std::vector<std::string> WINGMEN_LIST = {
    "Wingmen names:",
    "A. WingA",
    "B. WingB",
    "C. WingC",
    "D. WingD",
    "Exit Wingmen editing.",
    "",
    "Which wingman do you want to change?",
    "--->",
};

// Must agree with the bytes that WingmenTest::SetUp writes: rank 3 is WO3, and the medal row ends
// in 255, the largest count a byte can hold.
const std::vector<std::string> WINGMAN_A_SCREEN = {
    "Name/Rank : WO3  WingA",
    "",
    "Medals:",
    "  CMOH  DFC  SS  BSV  ACV  ACM  PH  NDS",
    "    1    2    3    4    5    6    7  255",
    "",
    "             Facing    Inside/Outside      Other",
    "Wingman Face: forward  in cockpit",
    "",
    "End editing.",
    "",
    "What information do you wish to change?",
    "--->",
};

// Choice numbers run one above the stored codes, so the fixture's code 28 is choice 29. The
// descriptions here are finer than the labels: 5 and 9 differ only in number, and the current face
// line shows just the direction and the inside or outside part.
const std::vector<std::string> FACE_EDITOR = {
    "Valid wingmen faces:",
    " 1 This is your picture                     2 left, in cockpit, big mouthpiece",
    " 3 left, in cockpit                         4 left, in cockpit",
    " 5 forward, in cockpit                      6 forward, in cockpit, moustache",
    " 7 left, in cockpit, helmet too big         8 forward, in cockpit, black visor",
    " 9 forward, in cockpit                     10 left, out cockpit",
    "11 right, in cockpit, blue visor           12 forward, in cockpit",
    "13 forward, in cockpit, moustache,glasses  14 forward, out cockpit, moustache",
    "15 right, in cockpit, monocle sight        16 right, in cockpit, black visor",
    "17 forward, in cockpit, black visor        18 forward  in cockpit",
    "19 left, in cockpit, almost same as 00     20 forward, in cockpit",
    "21 forward, in cockpit, head's too small   22 forward, in cockpit",
    "23 right, in cockpit, black visor          24 right, in cockpit, monocle sight",
    "25 forward, in cockpit, black visor        26 left, in cockpit, moustache",
    "27 right, in cockpit, monocle, glasses     28 forward, in cockpit",
    "29 forward, in cockpit                     30 right, in cockpit, blue visor",
    "",
    "Current wingman face: forward  in cockpit",
    "New face:",
};

// Wingman A of the fixture pilot: WO3, face code 28 ("forward  in cockpit"), medals 1 to 7 and 255.
struct WingmenTest : EditorTest {
    // Runs before each test body, so a test may still change a byte, as the one for face code 8
    // does, before runEditing starts from the result.
    void SetUp() override {
        setWingmanByte(roster, EDITED_SLOT, 0, WINGMAN_RANK_OFFSET, 3);
        setWingmanByte(roster, EDITED_SLOT, 0, WINGMAN_FACE_OFFSET, 28);
        for (int m = 0; m < 8; ++m)
            setWingmanByte(roster, EDITED_SLOT, 0, WINGMAN_MEDALS_OFFSET + m,
                           static_cast<std::uint8_t>(m < 7 ? m + 1 : 255));
    }
    // Reads the rank from the roster, so tests on wingmen other than A need not know which rank
    // the fixture gave them. The cast to an unsigned byte keeps a value above 127 from turning
    // into a negative index, and at() throws for a code without a label.
    std::string rankOf(int w) const {
        return std::string(RANK_LABELS.at(static_cast<std::uint8_t>(
            roster.at(static_cast<std::size_t>(wingmanStart(EDITED_SLOT, w) + WINGMAN_RANK_OFFSET)))));
    }
    // Works on a copy, so the roster member remains the unedited original for other comparisons.
    std::string rosterWithWingman(int w, int offset, std::uint8_t byte) const {
        std::string expected = roster;
        setWingmanByte(expected, EDITED_SLOT, w, offset, byte);
        return expected;
    }
};

}  // namespace

// "e" and "E" are both taken. The same letter steps back one level each time, first to the list
// and then to the pilot screen.
TEST_F(WingmenTest, ListAndWingmanScreenAndEBackToTheListAndEAgainOut) {
    runEditing({"w", "a", "e", "E", "q"});
    const Screen& list = afterTyping(1);
    EXPECT_EQ(screenRows(list), WINGMEN_LIST);
    for (int row = 2; row <= 6; ++row)
        EXPECT_EQ(coloursAt(list, 1, row, 3), "VLL") << row;
    EXPECT_EQ(list.column, 6);
    EXPECT_EQ(list.row, 9);

    const Screen& wingman = afterTyping(2);
    EXPECT_EQ(screenRows(wingman), WINGMAN_A_SCREEN);
    // The V cells mark the letters that can be typed: N and R share this row, and M, F and E
    // follow on rows 3, 8 and 10.
    EXPECT_EQ(colourMap(wingman, 1), "VLLLLVLLL L LLL  LLLLL");
    EXPECT_EQ(colourMap(wingman, 3), "VLLLLLL");
    EXPECT_EQ(colourMap(wingman, 8), "LLLLLLL VLLLL LLLLLLL  LL LLLLLLL");
    EXPECT_EQ(colourMap(wingman, 10), "VLL LLLLLLLL");
    EXPECT_EQ(colourMap(wingman, 5), "    L    L    L    L    L    L    L  LLL");
    EXPECT_EQ(wingman.column, 6);
    EXPECT_EQ(wingman.row, 13);

    EXPECT_EQ(screenRows(afterTyping(3)), WINGMEN_LIST);
    EXPECT_EQ(rowText(afterTyping(4), 20), "What information do you wish to change?");
    EXPECT_EQ(savedRoster(), roster);
}

// The list keeps its refused answers: each one adds a message row and an arrow row, so nine rows
// grow to 15 after three. F is the first letter beyond E, which means exit here.
TEST_F(WingmenTest, WrongLettersAtTheListScrollTwoRowsEach) {
    runEditing({"w", "x", "", "F", "d", "e", "e", "q"});
    std::vector<std::string> rows = WINGMEN_LIST;
    rows.back() = "---> x";
    rows.insert(rows.end(), {"Please type in a valid selection.", "--->", "Please type in a valid selection.",
                             "--->    F", "Please type in a valid selection.", "--->"});
    const Screen& screen = afterTyping(4);
    EXPECT_EQ(screenRows(screen), rows);
    EXPECT_EQ(coloursAt(screen, 1, 14, 33), std::string(33, 'L'));
    EXPECT_EQ(screen.column, 9);
    EXPECT_EQ(screen.row, 15);
    // The list still works after three refusals: "d" opens the fourth wingman, index 3.
    EXPECT_EQ(rowText(afterTyping(5), 1), "Name/Rank : " + rankOf(3) + "  WingD");
}

// Unlike the list, this menu does not grow: the message takes the question's row and the arrow is
// drawn again in place, however often the answer is wrong.
TEST_F(WingmenTest, WrongLettersAtTheWingmanMenuAreAskedAgainOnRowsTwelveAndThirteen) {
    runEditing({"w", "a", "x", "long answer", "e", "e", "q"});
    for (std::size_t typed : {3u, 4u}) {
        const Screen& screen = afterTyping(typed);
        std::vector<std::string> rows = WINGMAN_A_SCREEN;
        rows[11] = "Please type in a valid selection.";
        // The arrow is padded to eight characters, which wipes only columns 1 to 8. "long answer"
        // was typed from column 6, so its first three letters go and "g answer" remains from
        // column 9. The single "x" is wiped completely.
        rows[12] = typed == 3 ? "--->" : "--->    g answer";
        EXPECT_EQ(screenRows(screen), rows) << typed;
        // The message has 33 characters but the question it covers has 39; the 12 blanks after it
        // keep the end of the question from showing.
        EXPECT_EQ(rowBytes(screen, 12).substr(0, 45), "Please type in a valid selection.            ");
        EXPECT_EQ(coloursAt(screen, 1, 12, 33), std::string(33, 'L'));
        EXPECT_EQ(screen.column, 6);
        EXPECT_EQ(screen.row, 13);
        EXPECT_EQ(screen.colour, VALUE_COLOUR);
    }
    EXPECT_EQ(screenRows(afterTyping(5)), WINGMEN_LIST);
}

// Wrong numbers are asked again until one from 1 to 12 comes. The label for 12 is "BG" and a
// blank, which keeps the rank three characters wide and the name in its column.
TEST_F(WingmenTest, RankTwelveIsStoredAsBGWithItsBlank) {
    runEditing({"w", "a", "r", "0", "13", "none", "12", "e", "e", "e", "y"});
    const std::vector<std::string> editor = {"Valid ranks",
                                             " 1 WOC   2 WO1   3 WO2   4 WO3   5 WO4   6 2LT",
                                             " 7 1LT   8 CPT   9 MAJ  10 LTC  11 COL  12 BG",
                                             "",
                                             "Old rank: WO3",
                                             "New rank:"};
    EXPECT_EQ(screenRows(afterTyping(3)), editor);
    EXPECT_EQ(afterTyping(3).column, 11);
    EXPECT_EQ(afterTyping(3).row, 6);
    std::vector<std::string> reasked = editor;
    // Index 5 is row 6: the first wrong answer turns the prompt's row into the message and moves
    // the prompt to row 7. Later wrong answers reuse both rows.
    reasked[5] = "Please type in a number between 1 and 12";
    reasked.push_back("New rank:");
    for (std::size_t typed : {4u, 5u, 6u}) {
        const Screen& screen = afterTyping(typed);
        EXPECT_EQ(screenRows(screen), reasked) << typed;
        // The seven blanks after the prompt wipe the previous answer, which began in column 11;
        // "none" reached column 14.
        EXPECT_EQ(rowBytes(screen, 7).substr(0, 16), "New rank:       ");
        EXPECT_EQ(screen.column, 11);
        EXPECT_EQ(screen.row, 7);
        EXPECT_EQ(screen.colour, VALUE_COLOUR);
    }
    // Two blanks separate rank and name, so three stand between BG and WingA.
    EXPECT_EQ(rowBytes(afterTyping(7), 1).substr(0, 23), "Name/Rank : BG   WingA ");
    // Choice 12 is stored as 11, one less than typed.
    EXPECT_EQ(savedRoster(), rosterWithWingman(0, WINGMAN_RANK_OFFSET, 11));
}

// Picks choice 4 and then 3. Stored directly, the last pick would be code 2, but the saved byte is
// 3, the same as for choice 4.
TEST_F(WingmenTest, FaceChoicesSharingALabelCannotBeToldApart) {
    runEditing({"w", "a", "f", "31", "0", "4", "f", "3", "e", "e", "e", "y"});
    EXPECT_EQ(screenRows(afterTyping(3)), FACE_EDITOR);
    EXPECT_EQ(afterTyping(3).column, 11);
    EXPECT_EQ(afterTyping(3).row, 19);
    std::vector<std::string> reasked = FACE_EDITOR;
    reasked[18] = "Please type in a number between 1 and 30";
    reasked.push_back("New face:");
    for (std::size_t typed : {4u, 5u}) {
        EXPECT_EQ(screenRows(afterTyping(typed)), reasked) << typed;
        EXPECT_EQ(afterTyping(typed).column, 11);
        EXPECT_EQ(afterTyping(typed).row, 20);
    }
    EXPECT_EQ(rowText(afterTyping(6), 8), "Wingman Face: left     in cockpit");
    EXPECT_EQ(rowText(afterTyping(7), 18), "Current wingman face: left     in cockpit");
    EXPECT_EQ(rowText(afterTyping(8), 8), "Wingman Face: left     in cockpit");
    // Choices 3 and 4 store one label, which the save writes as the last code that has it.
    EXPECT_EQ(savedRoster(), rosterWithWingman(0, WINGMAN_FACE_OFFSET, 3));
}

// Code 8 and code 28 have the same label, and 28 is the last code that has it. Saving goes from
// the label back to a code, so the byte changes although the face editor was never opened.
// Expecting an unchanged roster here would be wrong.
TEST_F(WingmenTest, AFaceLoadedFromCodeEightIsSavedAsTwentyEight) {
    setWingmanByte(roster, EDITED_SLOT, 0, WINGMAN_FACE_OFFSET, 8);
    runEditing({"w", "a", "e", "e", "e", "y"});
    EXPECT_EQ(screenRows(afterTyping(2)), WINGMAN_A_SCREEN);
    EXPECT_EQ(savedRoster(), rosterWithWingman(0, WINGMAN_FACE_OFFSET, 28));
}

// Three names in a row for wingman C: one too long, one empty and one with leading blanks. An
// empty answer clears the name instead of keeping the old one, and leading blanks are kept.
TEST_F(WingmenTest, NamesKeepElevenCharactersAsTyped) {
    runEditing({"w", "c", "n", "Sixteen letters!", "n", "", "n", "  Lead", "e", "e", "e", "y"});
    EXPECT_EQ(screenRows(afterTyping(3)), (std::vector<std::string>{"Current name: WingC", "New name:"}));
    EXPECT_EQ(afterTyping(3).colour, LABEL_COLOUR);
    // Column 13 is where the rank starts. "Sixteen let" is the first 11 of the 16 characters
    // typed.
    EXPECT_EQ(rowText(afterTyping(4), 1).substr(12), rankOf(2) + "  Sixteen let");
    // The raw bytes are compared because the empty name shows only as blanks after the rank.
    EXPECT_EQ(rowBytes(afterTyping(6), 1).substr(12, 6), rankOf(2) + "   ");
    EXPECT_EQ(rowText(afterTyping(6), 2), "");
    EXPECT_EQ(rowText(afterTyping(9), 4), "C.   Lead");
    // Only the third name is saved; the two before it were replaced in the same run.
    std::string expected = roster;
    putName(expected, wingmanStart(EDITED_SLOT, 2) + WINGMAN_NAME_OFFSET, "  Lead");
    EXPECT_EQ(savedRoster(), expected);
}

// A count outside 0 to 255 is refused and the same medal is asked again, so ten answers fill eight
// medals. Wingman B is used, whose medals SetUp leaves alone.
TEST_F(WingmenTest, MedalsAreAllAskedAndKeptWithinWhatTheRosterHolds) {
    runEditing({"w", "b", "m", "9", "300", "8", "7", "6", "5", "4", "3", "-1", "1", "e", "e", "e", "y"});
    EXPECT_EQ(rowText(afterTyping(3), 11), "Type in a new value for each of the medals.");
    EXPECT_EQ(rowText(afterTyping(3), 12), "CMOH :");
    // Without refusals the eighth prompt would stand on row 19, as CMOH starts on row 12. The
    // refusals of 300 and -1 each add a message row and a repeated prompt, which brings NDS to row
    // 23.
    const Screen& last = afterTyping(12);
    EXPECT_EQ(rowText(last, 13), "DFC  : 300");
    EXPECT_EQ(rowText(last, 14), "Please type in a number between 0 and 255");
    EXPECT_EQ(rowText(last, 15), "DFC  : 8");
    EXPECT_EQ(rowText(last, 21), "NDS  : -1");
    EXPECT_EQ(rowText(last, 22), "Please type in a number between 0 and 255");
    EXPECT_EQ(rowText(last, 23), "NDS  :");
    EXPECT_EQ(last.column, 8);
    EXPECT_EQ(rowText(afterTyping(13), 5), "    9    8    7    6    5    4    3    1");
    std::string expected = roster;
    // In the order of the medal row, CMOH first, with the refused 300 and -1 left out.
    const int counts[] = {9, 8, 7, 6, 5, 4, 3, 1};
    for (int m = 0; m < 8; ++m)
        setWingmanByte(expected, EDITED_SLOT, 1, WINGMAN_MEDALS_OFFSET + m, static_cast<std::uint8_t>(counts[m]));
    EXPECT_EQ(savedRoster(), expected);
}
