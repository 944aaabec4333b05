/*
 * Compares the first pilot screen with the values in the roster: its text row by row, the colours
 * of the rows listed in HOTKEY_ROW_COLOURS, and the cursor. fixturePilotScreen supplies the rows
 * for the tests that leave the pilot unchanged, with or without the phoenix line. That line
 * depends on the size of varnok.dat in the game folder, so a test that wants it writes the file
 * before runEditing starts the session.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "roster/game_folder.h"
#include "screens/editor/editor_fixture.h"
#include "screens/editor/pilot_screen.h"

using namespace varnok;

namespace {

// A row with text at column 1 and more text at column 30.
std::string twoColumns(std::string left, const std::string& right) {
    // Padding to 29 characters makes the right text start at column 30; a longer left text would
    // be cut to 29.
    left.resize(29, ' ');
    return left + right;
}

// The insignia is drawn over the squadron name from column 30, so row 4 shows 29 of its 30
// characters and lacks the final 4. Without the phoenix line its row remains, with the total score
// alone.
std::vector<std::string> fixturePilotScreen(bool phoenixLine) {
    return {
        "Name/Rank : CPT  Smith",
        "",
        twoColumns("Squadron name:", "Squadron insignia:"),
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ123101st air assault division",
        "",
        "Medals:",
        " CMOH  DFC   SS  BSV  ACV  ACM   PH  NDS",
        "    5    0   12  255    1   10  100  200",
        "",
        twoColumns("Number of missions:  7", "Last score:  40000"),
        twoColumns("Number of campaigns: 3", "Best score:  65535"),
        twoColumns(phoenixLine ? "Number of phoenixes: 3" : "", "Total score: 123"),
        "",
        twoColumns("Status: Replacement", "Press Q to quit without saving."),
        twoColumns("Change Wingmen", "Press E to stop editing and save changes."),
        "Flight configuration: Training",
        "Area of operations: Central Europe",
        "Reality switches:",
        "",
        "What information do you wish to change?",
        "--->",
    };
}

// Only the hotkey letters are red; everything else, values included, is light blue.
const std::vector<std::pair<int, std::string>> HOTKEY_ROW_COLOURS = {
    {1, "VLLLLVLLL L LLL  LLLLL"},
    {3, "VLLLLLLL LLLLL               LLLLLLLL LLLLVLLLL"},
    {6, "VLLLLLL"},
    {7, " LLLL  LLL   LL  LLL  LLL  LLL   LL  LLL"},
    {8, "    L    L   LL  LLL    L   LL  LLL  LLL"},
    {10, "LLLLLL LL LVLLLLLLL  L       VLLL LLLLLL  LLLLL"},
    {11, "LLLLLL LL VLLLLLLLLL L       VLLL LLLLLL  LLLLL"},
    {12, "LLLLLL LL VLLLLLLLLL L       VLLLL LLLLLL LLL"},
    {14, "LLVLLLL LLLLLLLLLLL          LLLLL V LL LLLL LLLLLLL LLLLLLL"},
    {15, "LLLLLL VLLLLLL               LLLLL V LL LLLL LLLLLLL LLL LLLL LLLLLLLL"},
    {16, "VLLLLL LLLLLLLLLLLLLL LLLLLLLL"},
    {17, "LLLL LL VLLLLLLLLLL LLLLLLL LLLLLL"},
    {18, "LLLLLLL LLLLLVLLL"},
};

}  // namespace

TEST_F(EditorTest, PilotScreenShowsTheFixturePilotCellByCell) {
    // One byte above the limit is enough for the phoenix line. The contents do not matter: the
    // next test gets the line with zero bytes.
    writeFileBytes(session.folder / "varnok.dat", std::string(PHOENIX_PROBE_SIZE + 1, 'x'));
    runEditing({"q"});
    const Screen& screen = read(PILOT_SCREEN_READ);
    EXPECT_EQ(screenRows(screen), fixturePilotScreen(true));
    for (const auto& [row, colours] : HOTKEY_ROW_COLOURS)
        EXPECT_EQ(colourMap(screen, row), colours) << "row " << row;
    // Smith begins at column 18, after CPT and two blanks.
    EXPECT_EQ(textAt(screen, 13, 1, 10), "CPT  Smith");
    // The blank after the arrow is part of the prompt, though screenRows drops it, and the cursor
    // waits right behind it.
    EXPECT_EQ(textAt(screen, 1, 21, 5), "---> ");
    EXPECT_EQ(screen.column, 6);
    EXPECT_EQ(screen.row, 21);
    EXPECT_EQ(screen.colour, VALUE_COLOUR);
}

TEST_F(EditorTest, ThePhoenixLineNeedsAVarnokFileLargerThan422837Bytes) {
    struct Case {
        long size;
        bool shown;
    };  // a size of -1: no file
    // A file of exactly the limit still hides the line, so the size must be strictly greater.
    for (Case c : {Case{-1, false}, Case{PHOENIX_PROBE_SIZE, false}, Case{PHOENIX_PROBE_SIZE + 1, true}}) {
        EditorRun test;
        if (c.size >= 0)
            writeFileBytes(test.session.folder / "varnok.dat", std::string(static_cast<std::size_t>(c.size), '\0'));
        test.runEditing({"q"});
        EXPECT_EQ(screenRows(test.read(PILOT_SCREEN_READ)), fixturePilotScreen(c.shown)) << c.size;
        // phoenixLineShown is also asked directly and must agree with what the screen showed for
        // the same folder.
        EXPECT_EQ(phoenixLineShown(gameFolderAt(test.session.folder.dir)), c.shown) << c.size;
    }
}

TEST_F(EditorTest, UnknownCodesShowTheirTextAndAnEmptyNameEndsRowOneWithTwoBlanks) {
    setSlotByte(roster, EDITED_SLOT, STATUS_OFFSET, 9);
    setSlotByte(roster, EDITED_SLOT, RANK_OFFSET, 200);
    setPilotName(roster, EDITED_SLOT, "");
    runEditing({"q"});
    const Screen& screen = read(PILOT_SCREEN_READ);
    // The label takes 12 characters and the rank text 16, so the two blanks that separate rank and
    // name are in columns 29 and 30. The next check finds them in the label colour.
    EXPECT_EQ(rowBytes(screen, 1).substr(0, 31), "Name/Rank : unknown code 200   ");
    EXPECT_EQ(coloursAt(screen, 29, 1, 2), "LL");
    EXPECT_EQ(rowText(screen, 14), twoColumns("Status: unknown code 9", "Press Q to quit without saving."));
}
