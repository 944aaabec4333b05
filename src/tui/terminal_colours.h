#pragma once
// The screen's PC colours on the terminal in use: colour pairs, bright colours, or attributes
// standing in for them.
#include <cstdint>

namespace varnok {

// How the screen's colours reach the terminal in use.
struct TerminalLook {
    bool colours = false;         // colour pairs are drawn (the terminal has them and NO_COLOR is unset)
    bool sixteenColours = false;  // bright colours exist; otherwise bold stands in for them
    bool underline = false;       // without colours, hotkeys are underlined where the terminal can, else bold
};

// How one cell is drawn: a terminal colour number (-1: the terminal's own), its curses colour pair
// (0: none), and the attributes that stand in for colours the terminal lacks.
struct CellStyle {
    short foreground = -1;
    short pair = 0;
    bool bold = false;
    bool underline = false;
};

// The style a cell of the PC colour gets on a terminal of that look.
CellStyle styleOf(std::uint8_t colour, const TerminalLook& look);
// Starts curses' colours, as far as the terminal allows and unless noColour (NO_COLOR) refuses them,
// and tells what came of it.
TerminalLook startColours(bool noColour);

}  // namespace varnok
