#include "tui/help.h"

#include <algorithm>

#include "tui/wrapped_text.h"

namespace varnok {

namespace {

// Blanks before a key, and between the widest key and what it does.
constexpr std::string_view KEY_INDENT = " ";
constexpr std::string_view KEY_GAP = "  ";

// Where the next line of a help page goes; it stops above the row that tells how to close it.
struct HelpWriter {
    Screen& screen;
    int row = 1;
    bool full() const { return row >= HELP_CLOSE_ROW; }
};

// Writes text from column on, wrapped at the screen's edge, each line further on starting at
// the same column.
void writeWrapped(HelpWriter& out, int column, std::string_view text) {
    for (std::string_view line : wrapAtBlanks(text, static_cast<std::size_t>(SCREEN_COLUMNS - column + 1))) {
        if (out.full())
            return;
        moveCursor(out.screen, column, out.row++);
        writeText(out.screen, line);
    }
}

void writeKeys(HelpWriter& out, const std::vector<HelpKey>& keys) {
    std::size_t widest = 0;
    for (const HelpKey& key : keys)
        widest = std::max(widest, key.keys.size());
    const int doesColumn = static_cast<int>(KEY_INDENT.size() + widest + KEY_GAP.size()) + 1;
    for (const HelpKey& key : keys) {
        if (out.full())
            return;
        setColour(out.screen, VALUE_COLOUR);
        writeAt(out.screen, static_cast<int>(KEY_INDENT.size()) + 1, out.row, key.keys);
        setColour(out.screen, LABEL_COLOUR);
        writeWrapped(out, doesColumn, key.does);
    }
}

void writeParagraph(HelpWriter& out, std::string_view text) {
    if (text.empty() || out.full())
        return;
    ++out.row;
    writeWrapped(out, 1, text);
}

}  // namespace

std::vector<HelpKey> typingKeys() {
    return {
        {"Enter", "Take the answer."},
        {"Backspace, Delete", "Erase the character before or under the cursor."},
        {"Left, Right, Home, End", "Move the cursor in the answer."},
        {"Ctrl-U", "Erase everything before the cursor."},
        {"Ctrl-L", "Draw the screen again."},
        {"Ctrl-C", "Leave the editor at once; changes not saved are lost."},
    };
}

Screen drawHelpPage(const HelpPage& page) {
    Screen screen;
    setColour(screen, LABEL_COLOUR);
    HelpWriter out{screen};
    writeWrapped(out, 1, "Help: " + page.title);
    if (!page.keys.empty()) {
        ++out.row;
        writeKeys(out, page.keys);
    }
    writeParagraph(out, page.answer);
    writeParagraph(out, page.goBack);
    setColour(screen, LABEL_COLOUR);
    writeAt(screen, 1, HELP_CLOSE_ROW, HELP_CLOSE_TEXT);
    return screen;
}

}  // namespace varnok
