// Which 24 of the screen's 25 rows a terminal one row short shows.
#include <gtest/gtest.h>

#include "tui/curses_drawing.h"

using namespace varnok;

namespace {

// A screen with text on the given rows and its cursor (the end of the echo) at column 1 of endRow.
Screen screenWithRows(std::initializer_list<int> rowsWithText, int endRow) {
    Screen screen;
    for (int row : rowsWithText)
        writeAt(screen, 1, row, "text");
    // Set after the texts are written, so the cursor ends on endRow whichever row was written
    // last.
    moveCursor(screen, 1, endRow);
    return screen;
}

}  // namespace

TEST(ShownRows, ABlankEdgeRowIsLeftOutAndTheAnswerRowNever) {
    struct Case {
        const char* name;
        Screen shown;
        // Passed apart from the screen because the two can differ: in the last two cases the
        // screen's own cursor is on row 25 while this one is on 24 or 23.
        int cursorRow;
        int terminalRows;
        // On 24 rows, 1 means rows 1 to 24 with row 25 left out, and 2 means rows 2 to 25 with row
        // 1 left out.
        int firstRow;
    };
    const Case cases[] = {
        {"25 rows show everything", screenWithRows({1, 25}, 25), 25, 25, 1},
        {"taller terminals too", screenWithRows({1, 25}, 25), 25, 40, 1},
        {"row 25 blank", screenWithRows({1, 11}, 11), 11, 24, 1},
        {"row 25 blank before row 1", screenWithRows({11}, 11), 11, 24, 1},
        {"row 1 blank", screenWithRows({3, 25}, 24), 24, 24, 2},
        {"both edges hold text: follow the cursor down", screenWithRows({1, 25}, 25), 25, 24, 2},
        {"both edges hold text: cursor above row 25", screenWithRows({1, 25}, 12), 12, 24, 1},
        {"a blank row 25 being answered stays", screenWithRows({1, 24}, 25), 25, 24, 2},
        {"a blank row 1 being answered stays", screenWithRows({25}, 1), 1, 24, 1},
        {"the echo ends on a blank row 25 while the cursor is back on 24", screenWithRows({1, 24}, 25), 24, 24, 2},
        {"the echo ends on row 25 while the cursor is back on 23", screenWithRows({1, 23, 24, 25}, 25), 23, 24, 2},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the name tells which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(firstShownRow(c.shown, c.cursorRow, c.terminalRows), c.firstRow) << c.name;
}
