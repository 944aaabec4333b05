#include <gtest/gtest.h>

#include "screens/editor/editor_fixture.h"

using namespace varnok;

namespace {

const std::string ESC(ESCAPE_LINE);

// The keys that open a field editor, answer part of it and press Esc; then the screen Esc goes
// back to, by a row of it, and the keys that leave that screen for the pilot screen.
struct EscapeCase {
    std::vector<std::string> keys;
    int backRow;
    std::string backText;
    std::vector<std::string> toPilotScreen;
};

constexpr char PILOT_QUESTION[] = "What information do you wish to change?";

const std::vector<EscapeCase> ESCAPE_CASES = {
    {{"n", ESC}, 20, PILOT_QUESTION, {}},
    {{"s", ESC}, 20, PILOT_QUESTION, {}},
    {{"t", "lots", ESC}, 20, PILOT_QUESTION, {}},
    {{"i", "500", ESC}, 20, PILOT_QUESTION, {}},
    // Three counts already answered are put back too.
    {{"m", "1", "2", "3", ESC}, 20, PILOT_QUESTION, {}},
    {{"r", "99", ESC}, 20, PILOT_QUESTION, {}},
    {{"a", ESC}, 20, PILOT_QUESTION, {}},
    {{"h", "a", ESC}, 1, "Reality Switches:", {"q"}},
    {{"h", "c", ESC}, 1, "Reality Switches:", {"q"}},
    {{"w", "a", "n", ESC}, 12, PILOT_QUESTION, {"e", "e"}},
    {{"w", "a", "m", "9", "8", ESC}, 12, PILOT_QUESTION, {"e", "e"}},
    {{"w", "a", "f", ESC}, 12, PILOT_QUESTION, {"e", "e"}},
};

}  // namespace

TEST(EscapeInAFieldEditor, KeepsTheOldValueAndGoesBackToTheEditorsMenu) {
    for (const EscapeCase& c : ESCAPE_CASES) {
        SCOPED_TRACE(c.keys.front() + " " + c.keys[1]);
        EditorRun test;
        std::vector<std::string> lines = c.keys;
        lines.insert(lines.end(), c.toPilotScreen.begin(), c.toPilotScreen.end());
        lines.insert(lines.end(), {"e", "y"});
        test.runEditing(lines);
        EXPECT_EQ(rowText(test.afterTyping(c.keys.size()), c.backRow), c.backText);
        EXPECT_EQ(test.savedRoster(), test.roster);
    }
}
