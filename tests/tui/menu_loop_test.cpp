/*
 * Runs a small menu whose drawing and actions write to a log, so that the order in which the loop
 * draws, asks and acts can be compared as one string. Typed lines pick the rows, and the lines
 * left in the queue show where the loop stopped.
 */
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "support/keyboard.h"
#include "tui/menu.h"

using namespace varnok;

namespace {

// What the loop did, in order: "|" for each drawing, then the letter of each action run.
struct Trace {
    Console& console;
    std::string log;
    int stopsAsked = 0;
};

using TraceAction = MenuNext (*)(Trace&);

MenuNext noteA(Trace& trace) {
    trace.log += 'a';
    return MenuNext::askAgain;
}

// Leaves only the second time, as a save that the player confirms only at the second asking.
MenuNext stopAtSecondAsking(Trace& trace) {
    trace.log += 's';
    // Counts before comparing: the first call makes it 1 and asks again, the second makes it 2 and
    // leaves.
    return ++trace.stopsAsked == 2 ? MenuNext::leave : MenuNext::askAgain;
}

// Q runs leaveMenu, which writes nothing to the log, so a run ended by Q ends with the last "|".
constexpr std::array<MenuEntry<TraceAction>, 3> TRACE_MENU = {{
    {'A', std::nullopt, "Note A.", noteA},
    {'S', std::nullopt, "Stop the second time.", stopAtSecondAsking},
    {'Q', std::nullopt, "Leave.", leaveMenu},
}};
static_assert(isSoundMenu(TRACE_MENU));

void drawTrace(Trace& trace) { trace.log += '|'; }

const MenuEntry<TraceAction>& askTrace(Trace& trace) {
    return askMenuBelow(trace.console, TRACE_MENU, "---> ", {.title = "a trace", .goBack = "Q leaves."});
}

}  // namespace

TEST(MenuLoop, DrawsBeforeEveryQuestionRunsEachPickedRowAndStopsAtTheFirstActionThatLeaves) {
    struct Case {
        std::vector<std::string> typed;
        std::string log;
        std::deque<std::string> unread;
    };
    // "x" matches no row and is asked again without a new drawing, so it leaves no mark in
    // "|a|a|s|". In the last case the second S leaves, and "q" stays unread.
    const Case cases[] = {
        {{"q", "a"}, "|", {"a"}},
        {{"a", "x", "A", "s", "q"}, "|a|a|s|", {}},
        {{"s", "a", "S", "q"}, "|s|a|s", {"q"}},
    };
    for (const Case& c : cases) {
        // Keyboard and Trace are new for each case, so stopsAsked starts at 0 again.
        Keyboard keyboard{};
        keyboard.terminal.lines.assign(c.typed.begin(), c.typed.end());
        Trace trace{.console = keyboard.console, .log = {}};
        runMenu(trace, drawTrace, askTrace);
        EXPECT_EQ(trace.log, c.log) << c.typed.size();
        EXPECT_EQ(keyboard.terminal.lines, c.unread);
    }
}
