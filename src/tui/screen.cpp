/*
 * Writes bytes into a fixed grid of cells at a cursor that wraps at the right edge and scrolls the
 * grid at the bottom. writeAt and writeText end in writeByte, which leaves a full row through
 * writeLineEnd. moveCursor clamps the cursor, so these writers index the cells without a check of
 * their own.
 */
#include "tui/screen.h"

#include <algorithm>

namespace varnok {

namespace {

// Column and row count from 1 and must be on the screen: column 1 of row 2 is index 80.
Cell& cellRef(Screen& screen, int column, int row) {
    return screen.cells[static_cast<std::size_t>((row - 1) * SCREEN_COLUMNS + (column - 1))];
}

void scrollUp(Screen& screen) {
    std::move(screen.cells.begin() + SCREEN_COLUMNS, screen.cells.end(), screen.cells.begin());
    std::fill(screen.cells.end() - SCREEN_COLUMNS, screen.cells.end(), Cell{});
}

}  // namespace

void clearScreen(Screen& screen) {
    screen.cells.fill(Cell{});
    screen.column = 1;
    screen.row = 1;
}

void clearRowsFrom(Screen& screen, int firstRow) {
    // Row 26 is let through as "nothing to blank": its offset, 2000, is the end of the cells.
    std::fill(screen.cells.begin() + (std::clamp(firstRow, 1, SCREEN_ROWS + 1) - 1) * SCREEN_COLUMNS,
              screen.cells.end(), Cell{});
}

void setColour(Screen& screen, std::uint8_t colour) { screen.colour = colour; }

void moveCursor(Screen& screen, int column, int row) {
    screen.column = std::clamp(column, 1, SCREEN_COLUMNS);
    screen.row = std::clamp(row, 1, SCREEN_ROWS);
}

void writeLineEnd(Screen& screen) {
    screen.column = 1;
    if (screen.row == SCREEN_ROWS)
        scrollUp(screen);
    else
        ++screen.row;
}

void writeByte(Screen& screen, unsigned char byte) {
    // No byte acts as a control here; 10 is stored like a letter. A byte written at column 80 of
    // row 25 scrolls at once and ends up in row 24.
    cellRef(screen, screen.column, screen.row) = Cell{byte, screen.colour};
    if (screen.column == SCREEN_COLUMNS)
        writeLineEnd(screen);
    else
        ++screen.column;
}

void writeText(Screen& screen, std::string_view text) {
    for (char c : text)
        writeByte(screen, static_cast<unsigned char>(c));
}

void writeAt(Screen& screen, int column, int row, std::string_view text) {
    moveCursor(screen, column, row);
    writeText(screen, text);
}

const Cell& cellAt(const Screen& screen, int column, int row) {
    return screen.cells[static_cast<std::size_t>((row - 1) * SCREEN_COLUMNS + (column - 1))];
}

std::string rowBytes(const Screen& screen, int row) {
    std::string bytes;
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
        unsigned char b = cellAt(screen, column, row).byte;
        bytes += static_cast<char>(b == 0 ? ' ' : b);
    }
    return bytes;
}

std::string rowText(const Screen& screen, int row) {
    std::string bytes = rowBytes(screen, row);
    // For an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole string
    // goes.
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return bytes;
}

}  // namespace varnok
