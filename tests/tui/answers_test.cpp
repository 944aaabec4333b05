/*
 * Checks how typed lines become letters, numbers and texts, and how a number out of range is asked
 * for again. Queued lines play the player, and the tests then look at the value returned, the
 * number of reads and the text, colours and cursor left on the screen.
 */
#include <gtest/gtest.h>

#include "base/failure.h"
#include "support/failure_code.h"
#include "support/keyboard.h"
#include "support/scripted_session.h"
#include "tui/answers.h"

using namespace varnok;

TEST(Answers, LetterAnswerIsTheFirstCharacterAsTyped) {
    struct Case {
        std::string line;
        char letter;
    };
    // A leading blank is itself the answer, case is kept, and an empty line gives
    // EMPTY_LETTER_ANSWER instead of a second read.
    const Case cases[] = {{"apple", 'a'}, {"Q", 'Q'}, {" a", ' '}, {"", EMPTY_LETTER_ANSWER}, {"1", '1'}};
    for (const Case& c : cases) {
        Keyboard keyboard{c.line};
        EXPECT_EQ(readLetterAnswer(keyboard.console), c.letter) << c.line;
    }
}

TEST(Answers, UpperCasingChangesOnlyLettersAToZ) {
    EXPECT_EQ(asciiUpper('q'), 'Q');
    EXPECT_EQ(asciiUpper('Q'), 'Q');
    EXPECT_EQ(asciiUpper('1'), '1');
    // Byte 0x82 is é in code page 437 and has a capital there, yet it stays as it is; '{' is the
    // character right after 'z'.
    EXPECT_EQ(asciiUpper('\x82'), '\x82');
    EXPECT_EQ(asciiUpper('{'), '{');
}

TEST(Answers, NumberAnswerTable) {
    struct Case {
        std::vector<std::string> lines;
        NumberAnswer value;
        std::size_t linesRead;
    };
    // Blank lines are skipped, so "", "   ", "  42" takes three reads. A line with text settles
    // the answer in one read: its leading number counts, as in "12abc", and nullopt stands for no
    // number or one outside -32768 to 32767.
    const Case cases[] = {
        {{"3 further words"}, 3, 1},  {{"", "   ", "  42"}, 42, 3},  {{"2 7"}, 2, 1},
        {{"-32768"}, -32768, 1},      {{"32767"}, 32767, 1},         {{"+5"}, 5, 1},
        {{"32768"}, std::nullopt, 1}, {{"-32769"}, std::nullopt, 1}, {{"99999999999999999999"}, std::nullopt, 1},
        {{"abc"}, std::nullopt, 1},   {{"-"}, std::nullopt, 1},      {{"12abc"}, 12, 1},
    };
    for (const Case& c : cases) {
        ScriptedTerminal terminal;
        terminal.lines.assign(c.lines.begin(), c.lines.end());
        // The spare line lets a read too many show up as a wrong snapshot count instead of a
        // READ_PAST_END failure.
        terminal.lines.push_back("unread");
        Console console{Screen{}, terminal};
        EXPECT_EQ(readNumberAnswer(console), c.value) << c.lines.back();
        EXPECT_EQ(terminal.snapshots.size(), c.linesRead) << c.lines.back();
    }
}

TEST(Answers, AnswersEchoInTheCurrentColourAndEndTheirLine) {
    Keyboard keyboard{"", "7 and more"};
    Screen& screen = keyboard.console.screen;
    writeText(screen, "---> ");
    setColour(screen, VALUE_COLOUR);
    EXPECT_EQ(readNumberAnswer(keyboard.console), 7);
    EXPECT_EQ(rowText(screen, 1), "--->");  // the empty line moved to the next row
    EXPECT_EQ(rowText(screen, 2), "7 and more");
    EXPECT_EQ(coloursAt(screen, 1, 2, 3), "VVV");
    EXPECT_EQ(screen.row, 3);
    EXPECT_EQ(screen.column, 1);
}

TEST(Answers, TextAnswerIsTheWholeLineUpTo255Characters) {
    // The blanks at both ends belong to the answer; of the 300 characters the first 255 are kept.
    Keyboard keyboard{"  two blanks kept  ", std::string(300, 'x')};
    EXPECT_EQ(readTextAnswer(keyboard.console), "  two blanks kept  ");
    EXPECT_EQ(readTextAnswer(keyboard.console), std::string(255, 'x'));
}

TEST(Answers, EndOfKeyboardInputIsAReadFailure) {
    Keyboard keyboard{};
    EXPECT_EQ(failureCode([&] { readLetterAnswer(keyboard.console); }), READ_PAST_END);
}

TEST(AskAgainInRange, AValueInsideWritesNothingAndSetsTheLabelColour) {
    // No line is queued, so any question asked here would end in a read failure.
    Keyboard keyboard{};
    setColour(keyboard.console.screen, VALUE_COLOUR);
    EXPECT_EQ(askAgainInRange(keyboard.console, "number between 1 and 6.", 1, 6, 4), 4);
    EXPECT_EQ(screenRows(keyboard.console.screen).size(), 0u);
    EXPECT_EQ(keyboard.console.screen.colour, LABEL_COLOUR);
}

TEST(AskAgainInRange, ScrollingRepromptUntilInRange) {
    Keyboard keyboard{"7", "-1", "x", "4"};
    Screen& screen = keyboard.console.screen;
    // The starting value 0 is already outside 1 to 6, so the prompt comes before the first read.
    // "x" holds no number and is treated like 7 and -1: the prompt is written again below, and 4
    // ends the loop.
    EXPECT_EQ(askAgainInRange(keyboard.console, "number between 1 and 6.", 1, 6, 0), 4);
    const std::vector<std::string> expected = {
        "Please select again with a number between 1 and 6.", "---> 7",
        "Please select again with a number between 1 and 6.", "---> -1",
        "Please select again with a number between 1 and 6.", "---> x",
        "Please select again with a number between 1 and 6.", "---> 4",
    };
    EXPECT_EQ(screenRows(screen), expected);
    // The prompt text is 50 characters long, so this covers all of it.
    EXPECT_EQ(coloursAt(screen, 1, 1, 50), std::string(50, 'L'));
    EXPECT_EQ(colourMap(screen, 2), "LLLL V");
    EXPECT_EQ(screen.colour, LABEL_COLOUR);
}
