/*
 * Types valid and invalid answers into the score, count, name and medal editors and checks the
 * screens they draw and the bytes a confirmed save leaves. Number editors ask again below a
 * refused answer, while name editors take what is typed, cut to their length. Missions and
 * campaigns share one word, so the range of one depends on the other. Where a test loops over
 * cases, each case has its own EditorRun, so no edit reaches the next case.
 */
#include <gtest/gtest.h>

#include "screens/editor/editor_fixture.h"

using namespace varnok;

namespace {

// One number editor: its two first rows, its range, and the slot bytes its highest value leaves.
struct NumberCase {
    std::string letter;
    std::string oldValueRow;
    std::string prompt;
    int highest;
    // Pairs of slot offset and byte, with the low byte of a word first. 99 missions beside the
    // fixture's 3 campaigns make 399, saved as 0x8F and 0x01; 255 phoenixes are saved as 256 - 255
    // = 1.
    std::vector<std::pair<int, std::uint8_t>> savedBytes;
};

// The fixture holds 7 missions, 3 campaigns, 3 phoenixes and scores last 40000, best 65535, total 123.
const std::vector<NumberCase> NUMBER_CASES = {
    {"t",
     "Old total mission score: 123",
     "New total mission score: ",
     32767,
     {{TOTAL_SCORE_OFFSET, 0xFF}, {TOTAL_SCORE_OFFSET + 1, 0x7F}}},
    {"B",
     "Old best mission score: 65535",
     "New best mission score: ",
     32767,
     {{BEST_SCORE_OFFSET, 0xFF}, {BEST_SCORE_OFFSET + 1, 0x7F}}},
    {"l",
     "Old last mission score: 40000",
     "New last mission score: ",
     32767,
     {{LAST_SCORE_OFFSET, 0xFF}, {LAST_SCORE_OFFSET + 1, 0x7F}}},
    {"I",
     "Old number of missions : 7",
     "What do you want the new number of missions to be : ",
     99,
     {{MISSION_WORD_OFFSET, 399 & 0xFF}, {MISSION_WORD_OFFSET + 1, 399 >> 8}}},
    {"c",
     "Old number of campaigns : 3",
     "What do you want the new number of campaigns to be : ",
     327,
     {{MISSION_WORD_OFFSET, 32707 & 0xFF}, {MISSION_WORD_OFFSET + 1, 32707 >> 8}}},
    {"P",
     "Old number of phoenix : 3",
     "What do you want the new number of phoenixes to be : ",
     255,
     {{PHOENIX_OFFSET, 1}}},
};

std::string rangeMessage(int highest) { return "Please type in a number between 0 and " + std::to_string(highest); }

}  // namespace

TEST(NumberEditors, EachReasksUnderTheAnswerUntilAValueTheRosterCanHold) {
    for (const NumberCase& c : NUMBER_CASES) {
        SCOPED_TRACE(c.letter);
        EditorRun test;
        const std::string tooHigh = std::to_string(c.highest + 1);
        test.runEditing({c.letter, "-1", tooHigh, "lots", std::to_string(c.highest), "e", "y"});
        // screenRows gives rows without their trailing blanks, so the waiting prompt is compared
        // without its last blank; the cursor column below still counts it.
        const std::string promptRow = c.prompt.substr(0, c.prompt.size() - 1);

        const Screen& first = test.afterTyping(1);
        EXPECT_EQ(screenRows(first), (std::vector<std::string>{c.oldValueRow, promptRow}));
        EXPECT_EQ(first.column, static_cast<int>(c.prompt.size()) + 1);
        EXPECT_EQ(first.row, 2);
        EXPECT_EQ(first.colour, LABEL_COLOUR);

        // The expected page grows with each refusal by the wrong answer behind its prompt, the
        // range message and a new prompt. It has 4 rows after the first refusal, 6 after the
        // second and 8 after the third, with the cursor in the last row.
        std::vector<std::string> rows = {c.oldValueRow};
        std::size_t typed = 1;
        // c_str() gives the braced list a single element type, const char*, without which its type
        // could not be deduced.
        for (std::string wrong : {"-1", tooHigh.c_str(), "lots"}) {
            rows.insert(rows.end(), {c.prompt + wrong, rangeMessage(c.highest), promptRow});
            const Screen& screen = test.afterTyping(++typed);
            EXPECT_EQ(screenRows(screen), rows);
            // The answers, like everything on these pages, are in the label colour.
            EXPECT_EQ(colourMap(screen, static_cast<int>(rows.size()) - 2).find_first_not_of("L "), std::string::npos);
            EXPECT_EQ(screen.column, static_cast<int>(c.prompt.size()) + 1);
            EXPECT_EQ(screen.row, static_cast<int>(rows.size()));
            // The waiting prompt is dropped because in the next round its row holds the prompt
            // with an answer.
            rows.pop_back();
        }
        EXPECT_EQ(test.savedRoster(), test.rosterWith(c.savedBytes));
    }
}

TEST_F(EditorTest, BlanksAndEmptyLinesBeforeANumberAreSkippedAndTheRestOfItsLineDropped) {
    runEditing({"i", "", "   ", "  12 and more", "e", "y"});
    // Each empty or blank line only moves the cursor down: the editor still waits for its number.
    EXPECT_EQ(screenRows(afterTyping(3)),
              (std::vector<std::string>{"Old number of missions : 7",
                                        "What do you want the new number of missions to be :"}));
    // The prompt is in row 2, so two lines without a number leave the cursor in row 4.
    EXPECT_EQ(afterTyping(3).column, 1);
    EXPECT_EQ(afterTyping(3).row, 4);
    EXPECT_EQ(rowText(afterTyping(4), 20), "What information do you wish to change?");
    EXPECT_EQ(rowText(afterTyping(4), 10).substr(0, 23), "Number of missions:  12");
    // The 3 campaigns stay in the word beside the new missions: 3 x 100 + 12 = 312.
    EXPECT_EQ(savedRoster(), rosterWith({{MISSION_WORD_OFFSET, 312 & 0xFF}, {MISSION_WORD_OFFSET + 1, 312 >> 8}}));
}

TEST(NumberEditors, CampaignsAndMissionsTogetherStayWithinTheSignedWord) {
    // campaigns x 100 + missions stays within 0 to 32767: each count goes up to what the other
    // leaves, missions to 99 at most, and the range message names that bound.
    struct Case {
        std::uint16_t word;
        std::string letter;
        int highest;
    };
    // With 80 missions, (32767 - 80) / 100 leaves 326 campaigns; with 67 it leaves 327. Beside 327
    // campaigns 67 missions fit; beside 326 there is room for 167, so the limit of 99 applies. The
    // word 65499 is above the signed range, yet its 99 missions still count.
    for (Case c : {Case{80 + 300, "c", 326}, Case{67 + 300, "c", 327}, Case{99 + 65400, "c", 326},
                   Case{327 * 100, "i", 67}, Case{326 * 100 + 99, "i", 99}, Case{326 * 100 + 68, "i", 99}}) {
        EditorRun test;
        setSlotWord(test.roster, EDITED_SLOT, MISSION_WORD_OFFSET, c.word);
        test.runEditing({c.letter, std::to_string(c.highest + 1), std::to_string(c.highest), "e", "y"});
        EXPECT_EQ(rowText(test.afterTyping(2), 3), rangeMessage(c.highest)) << c.word;
        const int word = c.letter == "c" ? c.highest * 100 + c.word % 100 : c.word / 100 * 100 + c.highest;
        EXPECT_EQ(test.savedRoster(),
                  test.rosterWith({{MISSION_WORD_OFFSET, word & 0xFF}, {MISSION_WORD_OFFSET + 1, word >> 8}}))
            << c.word;
    }
}

TEST(NameEditors, KeepTheirMostCharactersAsTypedAndEndTheNameWithAZeroByteInTheFile) {
    struct Case {
        std::string letter;
        int offset;
        std::string currentRow;
        std::string newText;
        std::size_t most;
    };
    const Case cases[] = {
        {"n", NAME_OFFSET, "Current name: Smith", "New name: ", 25},
        {"S", SQUADRON_NAME_OFFSET, std::string("Current squadron name: ") + SQUADRON_30, "New squadron name: ", 30},
    };
    // Characters 25 and 30 of these 40 are blanks, so both cuts end in a blank; the two leading
    // blanks show that the start is not trimmed.
    const std::string typed = "  Forty characters typed with blanks  ..";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        EditorRun test;
        // Each editor is opened three times, and each new opening shows what the previous one
        // stored: first the cut text, then the empty name. An empty line is an answer here, unlike
        // in the number editors.
        test.runEditing({c.letter, typed, c.letter, "", c.letter, "Al ", "e", "y"});
        const std::string newRow = c.newText.substr(0, c.newText.size() - 1);
        EXPECT_EQ(screenRows(test.afterTyping(1)), (std::vector<std::string>{c.currentRow, newRow}));
        EXPECT_EQ(test.afterTyping(1).column, static_cast<int>(c.newText.size()) + 1);
        EXPECT_EQ(test.afterTyping(1).colour, LABEL_COLOUR);
        const std::string kept = c.currentRow.substr(0, c.currentRow.find(": ") + 2) + typed.substr(0, c.most);
        // rowBytes keeps trailing blanks, so this pins the cut exactly: one character more would
        // put the w of "with" or the b of "blanks" where the last blank is expected.
        EXPECT_EQ(rowBytes(test.afterTyping(3), 1).substr(0, kept.size() + 1), kept + " ");
        EXPECT_EQ(rowText(test.afterTyping(3), 1), kept.substr(0, kept.find_last_not_of(' ') + 1));
        EXPECT_EQ(rowText(test.afterTyping(5), 1), c.currentRow.substr(0, c.currentRow.find(": ") + 1));
        // The last name typed keeps its trailing blank; the bytes after its 0 stay as they were.
        std::string expected = test.roster;
        putName(expected, slotStart(EDITED_SLOT) + c.offset, "Al ");
        EXPECT_EQ(test.savedRoster(), expected);
    }
}

TEST_F(EditorTest, ALongNameIsCutAndTheSquadronNameEndsBeforeTheInsignia) {
    const std::string typed(40, 'x');
    runEditing({"n", typed, "s", typed, "e", "y"});
    EXPECT_EQ(rowText(afterTyping(2), 1), "Name/Rank : CPT  " + std::string(25, 'x'));
    // The insignia starts at column 30 and covers the last of the 30 characters on screen; the
    // file still gets all 30.
    EXPECT_EQ(rowText(afterTyping(4), 4), std::string(29, 'x') + "101st air assault division");
    std::string expected = roster;
    setPilotName(expected, EDITED_SLOT, std::string(25, 'x'));
    setSquadronName(expected, EDITED_SLOT, std::string(30, 'x'));
    EXPECT_EQ(savedRoster(), expected);
}

TEST_F(EditorTest, TheMedalEditorAsksAllEightInOrderAndReasksOutOfRange) {
    // 256 and -5 are refused and the same medal is asked for again; of "9 10" only the 9 is taken.
    runEditing({"m", "1", "2", "256", "3", "4", "5", "-5", "6", "7", "9 10", "e", "y"});
    std::vector<std::string> rows = {
        "Medals",
        "CMOH : 5",
        "DFC  : 0",
        "SS   : 12",
        "BSV  : 255",
        "ACV  : 1",
        "ACM  : 10",
        "PH   : 100",
        "NDS  : 200",
        "",
        "Type in a new value for each of the medals.",
        "CMOH :",
    };
    EXPECT_EQ(screenRows(afterTyping(1)), rows);
    EXPECT_EQ(afterTyping(1).column, 8);
    EXPECT_EQ(afterTyping(1).row, 12);
    rows.pop_back();
    // The 11 rows kept and these 12 put the last prompt in row 23.
    rows.insert(rows.end(), {"CMOH : 1", "DFC  : 2", "SS   : 256", "Please type in a number between 0 and 255",
                             "SS   : 3", "BSV  : 4", "ACV  : 5", "ACM  : -5",
                             "Please type in a number between 0 and 255", "ACM  : 6", "PH   : 7", "NDS  :"});
    EXPECT_EQ(screenRows(afterTyping(10)), rows);
    EXPECT_EQ(coloursAt(afterTyping(10), 1, 21, 8), "LLLLLLLL");
    EXPECT_EQ(afterTyping(10).row, 23);
    EXPECT_EQ(rowText(afterTyping(11), 8), "    1    2    3    4    5    6    7    9");
    std::vector<std::pair<int, std::uint8_t>> medals;
    for (int m = 0; m < 8; ++m)
        medals.push_back({MEDALS_OFFSET + m, static_cast<std::uint8_t>(m == 7 ? 9 : m + 1)});
    EXPECT_EQ(savedRoster(), rosterWith(medals));
}
