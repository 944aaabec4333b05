#pragma once
// The answer being typed on the full screen, and what each key does to it; no terminal involved.
#include <cstddef>
#include <string>

namespace varnok {

// Ctrl-C, which interrupts wherever a key is read.
constexpr char32_t CTRL_C = 3;

// The answer being typed: code page 437 bytes and the place of the cursor among them.
struct EditedLine {
    std::string bytes;
    std::size_t cursor = 0;
    bool operator==(const EditedLine&) const = default;
};

// The keys that are no character; other stands for every one the editor has no use for.
enum class NamedKey { none, enter, backspace, deleteForward, left, right, home, end, help, resize, other };

// A key pressed while an answer is typed: a named key, or (named none) a character decoded from
// the typed bytes.
struct Key {
    NamedKey named = NamedKey::none;
    char32_t character = 0;
};

// What a key asks of whoever reads the answer.
enum class EditOutcome {
    editing,      // go on typing the line returned, changed or not
    refused,      // nothing went in (a character code page 437 lacks, or the line is full): a beep
    entered,      // Enter: the line is the answer
    left,         // Esc, on a question it leaves
    help,         // F1: show the question's help, then go on typing
    redraw,       // Ctrl-L or a new window size: send every cell again
    interrupted,  // Ctrl-C
    inputEnded,   // Ctrl-D on an empty line, taken as the end of input
};

// A key's effect: the line and cursor after it, and what it asks for.
struct LineEdit {
    EditedLine line;
    EditOutcome outcome = EditOutcome::editing;
};

// What key does to line. Backspace (also Ctrl-H and DEL) and Delete erase a byte, Left, Right,
// Home and End move the cursor, Ctrl-U erases all before the cursor; a character goes in at the
// cursor as its code page 437 byte while the line is shorter than ANSWER_MAX. Esc leaves where
// escapeLeaves and is dropped elsewhere, as are other control characters and keys.
LineEdit editLine(const EditedLine& line, Key key, bool escapeLeaves);

}  // namespace varnok
