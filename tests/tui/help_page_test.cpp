/*
 * Draws help pages with texts too long for a row and checks, row by row, where they wrap and what
 * gives way when the page is full.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_session.h"
#include "tui/help.h"

using namespace varnok;

TEST(HelpPage, LongTextsWrapAtABlankUnderTheirOwnColumnAndTheCloseRowIsNeverWrittenOver) {
    HelpPage page{.title = "a long page",
                  .keys = {},
                  .answer = std::string(70, 'a') + " " + std::string(20, 'b'),
                  .goBack = "back"};
    // The key column takes 6 cells, and 6 + 60 + 1 + 30 is more than 80, so the text breaks at its
    // blank and goes on under column 7.
    page.keys.push_back({"Key", std::string(60, 'x') + " " + std::string(30, 'y')});
    // K0 lands on row 5, so K18 lands on row 23, the last above the close row; K19 to K29 find no
    // room.
    for (int k = 0; k < 30; ++k)
        page.keys.push_back({"K" + std::to_string(k), "does " + std::to_string(k)});
    const Screen help = drawHelpPage(page);
    EXPECT_EQ(rowText(help, 1), "Help: a long page");
    EXPECT_EQ(rowText(help, 3), " Key  " + std::string(60, 'x'));
    EXPECT_EQ(rowText(help, 4), "      " + std::string(30, 'y'));
    EXPECT_EQ(rowText(help, 5), " K0   does 0");
    // The keys fill every row above the close row; what does not fit is left out.
    EXPECT_EQ(rowText(help, HELP_CLOSE_ROW - 1), " K18  does 18");
    EXPECT_EQ(rowText(help, HELP_CLOSE_ROW), HELP_CLOSE_TEXT);
    EXPECT_EQ(rowText(help, SCREEN_ROWS), "");

    const Screen short_ = drawHelpPage({.title = "t", .keys = {}, .answer = page.answer, .goBack = "back"});
    EXPECT_EQ(rowText(short_, 3), std::string(70, 'a'));
    EXPECT_EQ(rowText(short_, 4), std::string(20, 'b'));
    EXPECT_EQ(rowText(short_, 6), "back");
}
