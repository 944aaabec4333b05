/*
 * Writes to an 80 by 25 screen held in memory and reads back its text, colours and cursor. The
 * first tests cover wrapping, scrolling, clearing and the current colour, and the later ones the
 * helpers for hotkeys and numbers, which also decide the colour that following writes take.
 */
#include <gtest/gtest.h>

#include "support/scripted_session.h"
#include "tui/answers.h"
#include "tui/screen.h"

using namespace varnok;

TEST(Screen, WritesAtCursorWrapsPastColumn80AndScrollsFromRow25) {
    Screen screen;
    clearScreen(screen);
    // Columns 78 to 80 take "abc"; "de" goes on at the start of row 2 and leaves the cursor at
    // column 3.
    writeAt(screen, 78, 1, "abcde");
    EXPECT_EQ(textAt(screen, 78, 1, 3), "abc");
    EXPECT_EQ(rowText(screen, 2), "de");
    EXPECT_EQ(screen.column, 3);

    writeAt(screen, 1, 25, "bottom");
    // Ending the line on row 25 moves every row up by one: "bottom" goes to row 24 and "de" from
    // row 2 to row 1, while the cursor stays on row 25.
    writeLineEnd(screen);
    EXPECT_EQ(rowText(screen, 24), "bottom");
    EXPECT_EQ(rowText(screen, 1), "de");
    EXPECT_EQ(rowText(screen, 25), "");
    EXPECT_EQ(screen.row, 25);
    EXPECT_EQ(screen.column, 1);

    writeAt(screen, 80, 25, "x");  // a wrap on the bottom row scrolls too
    // One character is enough: the wrap comes as soon as column 80 is filled, not at the next
    // write.
    EXPECT_EQ(rowText(screen, 24), std::string(79, ' ') + "x");
    EXPECT_EQ(screen.row, 25);
}

TEST(Screen, ClearingBlanksEveryCellAndHomesTheCursor) {
    Screen screen;
    writeAt(screen, 10, 10, "text");
    clearScreen(screen);
    EXPECT_EQ(screenRows(screen).size(), 0u);
    EXPECT_EQ(screen.column, 1);
    EXPECT_EQ(screen.row, 1);
}

TEST(Screen, EachWriteTakesTheCurrentColourAndByteZeroShowsBlank) {
    Screen screen;
    clearScreen(screen);
    setColour(screen, VALUE_COLOUR);
    writeText(screen, "ab");
    setColour(screen, LABEL_COLOUR);
    writeByte(screen, 0);
    writeText(screen, "c");
    EXPECT_EQ(coloursAt(screen, 1, 1, 4), "VVLL");
    EXPECT_EQ(rowText(screen, 1), "ab c");
    // The cell keeps its 0 although the row text shows a blank there.
    EXPECT_EQ(cellAt(screen, 3, 1).byte, 0);
}

TEST(ConsoleOperations, HotkeyLeavesLabelColourWhateverCameBefore) {
    Screen screen;
    setColour(screen, VALUE_COLOUR);
    writeHotkey(screen, 'g');
    EXPECT_EQ(rowText(screen, 1), "g");
    EXPECT_EQ(coloursAt(screen, 1, 1, 1), "V");
    EXPECT_EQ(screen.colour, LABEL_COLOUR);
}

TEST(ConsoleOperations, NumbersPlainAndOfWidthFive) {
    struct Case {
        long n;
        std::string plain;
        std::string width5;
    };
    // Width 5 pads on the left and cuts nothing, so -32768 keeps its six characters. 40000 lies
    // above the 16-bit limit of 32767 and still comes out positive.
    const Case cases[] = {
        {7, "7", "    7"},         {12, "12", "   12"},       {-32768, "-32768", "-32768"},
        {-1234, "-1234", "-1234"}, {40000, "40000", "40000"},
    };
    for (const Case& c : cases) {
        Screen screen;
        writeNumber(screen, c.n);
        EXPECT_EQ(rowText(screen, 1), c.plain);
        EXPECT_EQ(coloursAt(screen, 1, 1, 1), "V");
        EXPECT_EQ(screen.colour, LABEL_COLOUR);
        Screen wide;
        // writeNumber picks the value colour by itself, but writeNumberWidth writes in the current
        // one, so it is set here first.
        setColour(wide, LABEL_COLOUR);
        writeNumberWidth(wide, c.n, 5);
        EXPECT_EQ(rowBytes(wide, 1).substr(0, c.width5.size()), c.width5);
        // Looks at the last digit, since the cells before it may be padding.
        EXPECT_EQ(coloursAt(wide, static_cast<int>(c.width5.size()), 1, 1), "L");
    }
}
