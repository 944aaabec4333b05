#pragma once
// The Screen drawn in the curses window, with the answer being typed echoed into it.
#include "base/charset.h"
#include "tui/line_editor.h"
#include "tui/screen.h"
#include "tui/terminal_colours.h"

namespace varnok {

// Whether the window is too small to show the screen: it needs 80 columns and 24 rows.
bool terminalTooSmall();
// Shows the screen with line echoed at its cursor in its colour, wrapped and scrolled as the
// screen itself will take it, and puts the terminal's cursor where the next character goes.
void showEditedLine(const Screen& screen, const EditedLine& line, const TerminalLook& look, const Charset& charset);
// Makes the next refresh send every cell again: something else wrote over the window, or its
// size changed.
void redrawAll();
// As showEditedLine; a window too small for the screen shows how large it must be instead.
void showAnswerScreen(const Screen& screen, const EditedLine& line, const TerminalLook& look, const Charset& charset);

// The screen row a terminal of terminalRows rows shows on its first row, given the screen with the
// answer echoed and the row of the cursor in it. A terminal one row short leaves out a blank edge
// row, the last one first; when neither is blank it follows the cursor. The cursor's row and the
// row the echo ends on are never left out.
int firstShownRow(const Screen& shown, int cursorRow, int terminalRows);

}  // namespace varnok
