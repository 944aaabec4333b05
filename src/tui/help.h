#pragma once
// The help F1 shows at a question: the keys of the screen the question belongs to, what the
// question takes and how to go back, on a screen of its own.
#include <string>
#include <string_view>
#include <vector>

#include "tui/screen.h"

namespace varnok {

// A key, or a run of keys that do the same ("A-D", "Left, Right"), and what it does.
struct HelpKey {
    std::string keys;
    std::string does;
    bool operator==(const HelpKey&) const = default;
};

// The help of one question. Empty parts are left out.
struct HelpPage {
    std::string title;          // the screen the question belongs to
    std::vector<HelpKey> keys;  // its keys, in the order the screen shows them
    std::string answer;         // at a prompt: the range or the choices it takes
    std::string goBack;         // how to leave the question without going on
    bool operator==(const HelpPage&) const = default;
};

// The keys of every typed answer: shown on the help of a prompt, under the prompt's own.
std::vector<HelpKey> typingKeys();

// The help page drawn on a screen of its own. The last row of a 24-row terminal tells that any key
// goes back to the question; text that does not fit above it is cut at the last row it has.
Screen drawHelpPage(const HelpPage& page);

// The row the line saying how to close the help stands on.
constexpr int HELP_CLOSE_ROW = SCREEN_ROWS - 1;
constexpr std::string_view HELP_CLOSE_TEXT = "Press any key to go back to the question.";

}  // namespace varnok
