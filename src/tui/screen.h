#pragma once
// The in-memory 80 x 25 text screen: the single truth of what the player sees.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace varnok {

constexpr int SCREEN_COLUMNS = 80;
constexpr int SCREEN_ROWS = 25;

// The PC text colours the editor uses.
constexpr std::uint8_t LABEL_COLOUR = 9;      // light blue: fixed texts
constexpr std::uint8_t VALUE_COLOUR = 4;      // red: hotkeys, numbers, echoed answers
constexpr std::uint8_t FAREWELL_COLOUR = 12;  // light red: the farewell only
constexpr std::uint8_t BLANK_COLOUR = 7;      // what a cleared cell holds; shown on the terminal's own colours

// One character cell: a code page 437 byte and the colour it was written in.
struct Cell {
    unsigned char byte = ' ';
    std::uint8_t colour = BLANK_COLOUR;
    bool operator==(const Cell&) const = default;
};

// The screen's cells, its cursor (column and row counted from 1) and current colour.
struct Screen {
    std::array<Cell, SCREEN_COLUMNS * SCREEN_ROWS> cells{};
    int column = 1;
    int row = 1;
    std::uint8_t colour = LABEL_COLOUR;
    bool operator==(const Screen&) const = default;
};

void clearScreen(Screen& screen);
// Blanks every row from firstRow to the last; the cursor and colour stay.
void clearRowsFrom(Screen& screen, int firstRow);
void setColour(Screen& screen, std::uint8_t colour);
void moveCursor(Screen& screen, int column, int row);
void writeByte(Screen& screen, unsigned char byte);
void writeText(Screen& screen, std::string_view text);
void writeLineEnd(Screen& screen);
// Writes text at column, row (the cursor is moved there first).
void writeAt(Screen& screen, int column, int row, std::string_view text);

const Cell& cellAt(const Screen& screen, int column, int row);
// The 80 bytes of a row as they stand, byte 0 shown as a blank.
std::string rowBytes(const Screen& screen, int row);
// A row's bytes with trailing blanks dropped.
std::string rowText(const Screen& screen, int row);

}  // namespace varnok
