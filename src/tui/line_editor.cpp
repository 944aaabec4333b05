/*
 * Works out what one key does to the answer being typed and what its reader must do next, keeping
 * no state between calls. editLine sends a named key to afterNamedKey and a decoded character to
 * afterCharacter, which hands what it has no case for to afterTypedCharacter. Each step edits a
 * copy, so the caller's line changes only once it stores the one returned.
 */
#include "tui/line_editor.h"

#include "base/charset.h"
#include "tui/terminal.h"

namespace varnok {

namespace {

constexpr char32_t CTRL_D = 4;
constexpr char32_t CTRL_H = 8;
constexpr char32_t CTRL_L = 12;
constexpr char32_t CTRL_U = 21;
constexpr char32_t ESC = 27;
constexpr char32_t DEL = 127;

EditedLine erasedBeforeCursor(EditedLine line) {
    // At 0 the unsigned cursor would wrap round if stepped back.
    if (line.cursor > 0)
        line.bytes.erase(--line.cursor, 1);
    return line;
}

EditedLine erasedAtCursor(EditedLine line) {
    // A cursor after the last byte has nothing under it; elsewhere the next byte slides under the
    // unmoved cursor.
    if (line.cursor < line.bytes.size())
        line.bytes.erase(line.cursor, 1);
    return line;
}

EditedLine erasedToStart(EditedLine line) {
    // With "abcd" and the cursor at 2, "cd" is left and the cursor goes to 0.
    line.bytes.erase(0, line.cursor);
    line.cursor = 0;
    return line;
}

EditedLine withCursorAt(EditedLine line, std::size_t cursor) {
    line.cursor = cursor;
    return line;
}

EditedLine editedByNamedKey(const EditedLine& line, NamedKey key) {
    const std::size_t end = line.bytes.size();
    switch (key) {
    case NamedKey::backspace: return erasedBeforeCursor(line);
    case NamedKey::deleteForward: return erasedAtCursor(line);
    case NamedKey::left: return withCursorAt(line, line.cursor > 0 ? line.cursor - 1 : 0);
    case NamedKey::right: return withCursorAt(line, line.cursor < end ? line.cursor + 1 : end);
    case NamedKey::home: return withCursorAt(line, 0);
    case NamedKey::end: return withCursorAt(line, end);
    default: return line;
    }
}

LineEdit afterNamedKey(const EditedLine& line, NamedKey key) {
    switch (key) {
    case NamedKey::enter: return {line, EditOutcome::entered};
    case NamedKey::help: return {line, EditOutcome::help};
    case NamedKey::resize: return {line, EditOutcome::redraw};
    default: return {editedByNamedKey(line, key), EditOutcome::editing};
    }
}

LineEdit afterTypedCharacter(const EditedLine& line, char32_t character) {
    const TypedByte typed = typedByte(character);
    if (!typed.byte)
        return {line, typed.refused ? EditOutcome::refused : EditOutcome::editing};
    // Tested after the byte, so a character dropped silently stays silent on a full line too.
    if (line.bytes.size() >= ANSWER_MAX)
        return {line, EditOutcome::refused};
    EditedLine longer = line;
    // The byte goes in at the old cursor, which then steps past it: "b" typed into "ac" at 1 gives
    // "abc" and 2.
    longer.bytes.insert(longer.cursor++, 1, static_cast<char>(*typed.byte));
    return {longer, EditOutcome::editing};
}

LineEdit afterCharacter(const EditedLine& line, char32_t character, bool escapeLeaves) {
    switch (character) {
    case CTRL_C: return {line, EditOutcome::interrupted};
    case CTRL_L: return {line, EditOutcome::redraw};
    case U'\r':
    case U'\n': return {line, EditOutcome::entered};
    case ESC: return {line, escapeLeaves ? EditOutcome::left : EditOutcome::editing};
    // With text on the line, Ctrl-D changes nothing.
    case CTRL_D: return {line, line.bytes.empty() ? EditOutcome::inputEnded : EditOutcome::editing};
    case CTRL_H:
    case DEL: return {erasedBeforeCursor(line), EditOutcome::editing};
    case CTRL_U: return {erasedToStart(line), EditOutcome::editing};
    default: return afterTypedCharacter(line, character);
    }
}

}  // namespace

LineEdit editLine(const EditedLine& line, Key key, bool escapeLeaves) {
    if (key.named != NamedKey::none)
        return afterNamedKey(line, key.named);
    return afterCharacter(line, key.character, escapeLeaves);
}

}  // namespace varnok
