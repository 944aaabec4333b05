#include "tui/terminal_colours.h"

#include <ncurses.h>

#include "tui/screen.h"
#include "tui/terminal_capabilities.h"

namespace varnok {

namespace {

// The PC colours the editor draws in, their curses colour pair and their 16-colour terminal number.
struct ColourMapping {
    std::uint8_t colour;
    short pair;
    short terminalNumber;
};
constexpr ColourMapping COLOUR_MAPPINGS[] = {
    {.colour = VALUE_COLOUR, .pair = 1, .terminalNumber = COLOR_RED},
    {.colour = LABEL_COLOUR, .pair = 2, .terminalNumber = 8 + COLOR_BLUE},
    {.colour = FAREWELL_COLOUR, .pair = 3, .terminalNumber = 8 + COLOR_RED},
};

const ColourMapping* mappingOf(std::uint8_t colour) {
    for (const ColourMapping& mapping : COLOUR_MAPPINGS)
        if (mapping.colour == colour)
            return &mapping;
    return nullptr;
}

}  // namespace

// Without colours the hotkeys, numbers and echoes of the value colour must still stand out.
CellStyle styleOf(std::uint8_t colour, const TerminalLook& look) {
    const ColourMapping* mapping = mappingOf(colour);
    if (mapping == nullptr)
        return {};
    if (!look.colours)
        return colour == VALUE_COLOUR ? CellStyle{.bold = !look.underline, .underline = look.underline} : CellStyle{};
    if (look.sixteenColours)
        return {.foreground = mapping->terminalNumber, .pair = mapping->pair};
    return {.foreground = static_cast<short>(mapping->terminalNumber % 8),
            .pair = mapping->pair,
            .bold = mapping->terminalNumber >= 8};
}

TerminalLook startColours(bool noColour) {
    TerminalLook look;
    look.underline = capability("smul") != nullptr;
    if (noColour || !has_colors() || start_color() == ERR)
        return look;
    look.colours = true;
    look.sixteenColours = COLORS >= 16;
    // The background stays the terminal's own; a terminal that cannot keep it gets black.
    short background = use_default_colors() == OK ? -1 : COLOR_BLACK;
    for (const ColourMapping& mapping : COLOUR_MAPPINGS)
        init_pair(mapping.pair, styleOf(mapping.colour, look).foreground, background);
    return look;
}

}  // namespace varnok
