// What each key does to the answer being typed on the full screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/line_editor.h"
#include "tui/terminal.h"

using namespace varnok;
using namespace std::literals;

namespace {

// Control characters such as U"\x08" travel as plain characters too; only keys without a character
// of their own go through pressed.
std::vector<Key> typed(std::u32string_view characters) {
    std::vector<Key> keys;
    for (char32_t character : characters)
        keys.push_back({.character = character});
    return keys;
}

// Takes the left side by value and extends that copy, so a shared constant such as LEFT stays one
// key long however often it is used in a chain.
std::vector<Key> operator+(std::vector<Key> keys, const std::vector<Key>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

std::vector<Key> pressed(NamedKey key) { return {{.named = key}}; }

const std::vector<Key> LEFT = pressed(NamedKey::left);
const std::vector<Key> RIGHT = pressed(NamedKey::right);
const std::vector<Key> HOME = pressed(NamedKey::home);
const std::vector<Key> END = pressed(NamedKey::end);
const std::vector<Key> BACKSPACE = pressed(NamedKey::backspace);
const std::vector<Key> DELETE = pressed(NamedKey::deleteForward);

// The keys applied in turn, each to the line the one before left, as the terminal does.
LineEdit afterKeys(const std::vector<Key>& keys, bool escapeLeaves) {
    LineEdit edit;
    // Only the line is handed on; the outcome is overwritten at each step, so the one returned
    // belongs to the last key. A case that tests an outcome must therefore put the deciding key
    // last. Without keys the result is a default LineEdit.
    for (const Key& key : keys)
        edit = editLine(edit.line, key, escapeLeaves);
    return edit;
}

// The cursor counts bytes from the start of the line, so after typing "abc" it is 3, one past the
// last byte. escapeLeaves comes last with a default so that rows that don't depend on it can leave
// it out.
struct Case {
    const char* name;
    std::vector<Key> keys;
    std::string bytes;
    std::size_t cursor;
    EditOutcome outcome;
    bool escapeLeaves = false;
};

void expectCases(const std::vector<Case>& cases) {
    // EXPECT lets the remaining cases run after a mismatch, and the name tells which row it came
    // from.
    for (const Case& c : cases) {
        const LineEdit edit = afterKeys(c.keys, c.escapeLeaves);
        EXPECT_EQ(edit.line.bytes, c.bytes) << c.name;
        EXPECT_EQ(edit.line.cursor, c.cursor) << c.name;
        EXPECT_EQ(edit.outcome, c.outcome) << c.name;
    }
}

}  // namespace

TEST(LineEditor, KeysMoveTheCursorAndEraseAroundIt) {
    using enum EditOutcome;
    // Where a key has nothing to move or erase, the outcome is still editing and the line is
    // unchanged. In the Ctrl-H row, "abcd" loses its d, Left puts the cursor at 2 in "abc", and
    // DEL erases the b, which leaves "ac" with the cursor at 1. In the row for Right, the third
    // press has no effect: the cursor stays at 2, so X goes in there and moves it to 3.
    expectCases({
        {"typing", typed(U"abc"), "abc", 3, editing},
        {"a character goes in at the cursor", typed(U"abc") + LEFT + LEFT + typed(U"X"), "aXbc", 2, editing},
        {"Home and End", typed(U"abc") + HOME + typed(U"X") + END + typed(U"Y"), "XabcY", 5, editing},
        {"Left stops at the start", typed(U"a") + LEFT + LEFT + typed(U"X"), "Xa", 1, editing},
        {"Right stops at the end", typed(U"ab") + HOME + RIGHT + RIGHT + RIGHT + typed(U"X"), "abX", 3, editing},
        {"Backspace erases before the cursor", typed(U"abc") + LEFT + BACKSPACE, "ac", 1, editing},
        {"Backspace at the start erases nothing", typed(U"ab") + HOME + BACKSPACE, "ab", 0, editing},
        {"Ctrl-H and DEL are Backspace", typed(U"abcd\x08") + LEFT + typed(U"\x7F"), "ac", 1, editing},
        {"Delete erases at the cursor", typed(U"abc") + HOME + DELETE, "bc", 0, editing},
        {"Delete at the end erases nothing", typed(U"abc") + DELETE, "abc", 3, editing},
        {"Ctrl-U erases all before the cursor", typed(U"abcd") + LEFT + typed(U"\x15"), "d", 0, editing},
        {"keys without a use do nothing", typed(U"ab") + LEFT + pressed(NamedKey::other), "ab", 1, editing},
    });
}

TEST(LineEditor, TypedCharactersGoInAsTheirCodePageBytesAndControlsPutNothingIn) {
    using enum EditOutcome;
    // Filled to exactly ANSWER_MAX, so the next character is the first one that no longer fits.
    const std::vector<Key> full = typed(std::u32string(ANSWER_MAX, U'x'));
    // The smiley U+263A is stored as byte 0x01, while a typed U+0001 is dropped: what counts is
    // the character typed, not the byte it would become. Refused and dropped both leave the line
    // alone but differ in outcome, and a control on a full line is dropped, not refused. The sv
    // suffix keeps the U+0000 at the end of its literal, which would otherwise end the string
    // there.
    expectCases({
        {"letters beyond ASCII", typed(U"Caf\u00E9 \u2591"), "Caf\x82 \xB0", 6, editing},
        {"the glyphs of the control bytes", typed(U"\u263A\u2302"), "\x01\x7F", 2, editing},
        {"a character code page 437 lacks is refused", typed(U"a\u20AC"), "a", 1, refused},
        {"a C1 control is refused", typed(U"a\u0085"), "a", 1, refused},
        {"control characters are dropped", typed(U"a\x01\t\x1F\0"sv), "a", 1, editing},
        {"a full line refuses a character", full + typed(U"y"), std::string(ANSWER_MAX, 'x'), ANSWER_MAX, refused},
        {"a full line still drops a control", full + typed(U"\x01"), std::string(ANSWER_MAX, 'x'), ANSWER_MAX, editing},
    });
}

TEST(LineEditor, KeysThatEndOrInterruptTheLineKeepItAsTyped) {
    using enum EditOutcome;
    // Line and cursor come back unchanged even for help and redraw, so typing can go on where it
    // stopped: after F1 the cursor is still at 1. Only one row sets escapeLeaves; the same keys
    // without it give editing. Ctrl-D ends the input only while the line is empty, whether nothing
    // was typed or all of it was erased.
    expectCases({
        {"Enter", typed(U"ab") + pressed(NamedKey::enter), "ab", 2, entered},
        {"carriage return", typed(U"ab\r"), "ab", 2, entered},
        {"line feed", typed(U"ab\n"), "ab", 2, entered},
        {"Esc leaves where it may", typed(U"ab\x1B"), "ab", 2, left, true},
        {"Esc is dropped elsewhere", typed(U"ab\x1B"), "ab", 2, editing},
        {"F1", typed(U"ab") + LEFT + pressed(NamedKey::help), "ab", 1, help},
        {"Ctrl-L", typed(U"ab\x0C"), "ab", 2, redraw},
        {"a new window size", typed(U"ab") + pressed(NamedKey::resize), "ab", 2, redraw},
        {"Ctrl-C", typed(U"ab\x03"), "ab", 2, interrupted},
        {"Ctrl-D on an empty line", typed(U"\x04"), "", 0, inputEnded},
        {"Ctrl-D after the line was emptied", typed(U"a") + BACKSPACE + typed(U"\x04"), "", 0, inputEnded},
        {"Ctrl-D on a line with text is dropped", typed(U"a\x04"), "a", 1, editing},
    });
}
