// What the real program makes of lines ended by CR LF and of names typed in UTF-8.
#include <gtest/gtest.h>

#include "screens/editor/editor_fixture.h"
#include "support/binary_run.h"

using namespace varnok;

TEST(EditorLineModeInput, CrLfLinesAnswerLikeLfLinesAndAUtf8NameIsStoredAsCodePageBytes) {
    TempFolder folder;
    const std::string roster = editorRoster();
    writeFileBytes(folder / "roster.dat", roster);

    // e acute and a light shade have code page forms (0x82, 0xB0); the emoji has none and is dropped.
    BinaryRun run =
        runBinary(folder.dir, "A\r\n2\r\nn\r\nJos\xC3\xA9 \xE2\x96\x91\xF0\x9F\x98\x80!\r\nE\r\nY\r\nQ\r\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors,
              "varnok-roster: saved pilot \"Jos\xC3\xA9 \xE2\x96\x91!\" in slot 2; backup: roster.dat.bak\n");
    const std::vector<std::string> dumps = screenDumps(run.output);
    ASSERT_EQ(dumps.size(), 8u);
    // Main menu, pilot list, pilot screen, name editor, pilot screen, confirmation, main menu, farewell.
    EXPECT_EQ(dumps[3].substr(0, dumps[3].find('\n')), "Current name: Smith");
    EXPECT_EQ(dumps[4].substr(0, dumps[4].find('\n')), "Name/Rank : CPT  Jos\xC3\xA9 \xE2\x96\x91!");

    std::string expected = roster;
    putName(expected, slotStart(EDITED_SLOT) + NAME_OFFSET, "Jos\x82 \xB0!");
    EXPECT_EQ(readFileBytes(folder / "roster.dat"), expected);
}
