#include "tui/curses_drawing.h"

#include <algorithm>
#include <ncurses.h>
#include <string>

#include "tui/wrapped_text.h"

namespace varnok {

namespace {

// The most common window size is 80 x 24: one row short, the editor still works there.
constexpr int FEWEST_ROWS = SCREEN_ROWS - 1;

void drawCell(int terminalRow, int column, const Cell& cell, const TerminalLook& look, const Charset& charset) {
    CellStyle style = styleOf(cell.colour, look);
    attr_t attributes = style.bold ? A_BOLD : A_NORMAL;
    // An underlined blank would only draw a stray line.
    if (style.underline && cell.byte != ' ')
        attributes |= A_UNDERLINE;
    // Every byte is drawn as its glyph, so no byte of data ever reaches the terminal as a control.
    wchar_t glyph[2] = {static_cast<wchar_t>(charset.glyphs[cell.byte]), L'\0'};
    cchar_t character;
    setcchar(&character, glyph, attributes, style.pair, nullptr);
    // Writing the bottom-right cell reports an error because the cursor cannot move on; the cell is set.
    mvadd_wch(terminalRow, column - 1, &character);
}

// Draws into the same window every time: curses then sends only the cells that changed.
void drawScreen(const Screen& screen, int firstRow, const TerminalLook& look, const Charset& charset) {
    for (int row = firstRow; row <= SCREEN_ROWS && row - firstRow < LINES; ++row)
        for (int column = 1; column <= SCREEN_COLUMNS; ++column)
            drawCell(row - firstRow, column, cellAt(screen, column, row), look, charset);
}

void showTooSmall() {
    erase();
    std::string message = "The terminal is " + std::to_string(COLS) + " x " + std::to_string(LINES) +
                          ". Please make it at least " + std::to_string(SCREEN_COLUMNS) + " x " +
                          std::to_string(FEWEST_ROWS) + ", or press Ctrl-C to leave.";
    // Cut between words: a narrow window would otherwise break them at its edge.
    int row = 0;
    for (std::string_view line : wrapAtBlanks(message, static_cast<std::size_t>(std::max(COLS, 1))))
        mvaddnstr(row++, 0, line.data(), static_cast<int>(line.size()));
    refresh();
}

}  // namespace

bool terminalTooSmall() { return LINES < FEWEST_ROWS || COLS < SCREEN_COLUMNS; }

void showEditedLine(const Screen& screen, const EditedLine& line, const TerminalLook& look, const Charset& charset) {
    Screen shown = screen;
    int scrolls = 0;
    for (char byte : line.bytes) {
        if (shown.row == SCREEN_ROWS && shown.column == SCREEN_COLUMNS)
            ++scrolls;
        writeByte(shown, static_cast<unsigned char>(byte));
    }
    int place = (screen.row - 1) * SCREEN_COLUMNS + (screen.column - 1) + static_cast<int>(line.cursor) -
                scrolls * SCREEN_COLUMNS;
    if (place < 0)
        place = 0;
    int cursorRow = place / SCREEN_COLUMNS + 1;
    int firstRow = firstShownRow(shown, cursorRow, LINES);
    drawScreen(shown, firstRow, look, charset);
    move(cursorRow - firstRow, place % SCREEN_COLUMNS);
    refresh();
}

void redrawAll() { clearok(curscr, TRUE); }

void showAnswerScreen(const Screen& screen, const EditedLine& line, const TerminalLook& look, const Charset& charset) {
    if (terminalTooSmall())
        showTooSmall();
    else
        showEditedLine(screen, line, look, charset);
}

int firstShownRow(const Screen& shown, int cursorRow, int terminalRows) {
    if (terminalRows >= SCREEN_ROWS)
        return 1;
    auto canLeaveOut = [&](int row) { return row != cursorRow && row != shown.row && rowText(shown, row).empty(); };
    if (canLeaveOut(SCREEN_ROWS))
        return 1;
    if (canLeaveOut(1))
        return 2;
    return cursorRow == SCREEN_ROWS || (shown.row == SCREEN_ROWS && cursorRow != 1) ? 2 : 1;
}

}  // namespace varnok
