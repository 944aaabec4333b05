/*
 * Turns the screen into text with escape sequences, skipping blank rows. For each other row,
 * rowForShell takes a cell's look from styleOf and its sequence from shellSequence, which reads
 * the terminal description in force, so one must be loaded by then.
 */
#include "tui/shell_screen.h"

#include <ncurses.h>
#include <term.h>

#include "tui/terminal_capabilities.h"

namespace varnok {

namespace {

// The escape sequence that switches the shell's text to a cell's look, from the terminal's description.
std::string shellSequence(const CellStyle& style) {
    // The reset comes first so that bold or underline from the run before does not carry over; a
    // default style gives the reset alone.
    std::string sequence = capabilityText(capability("sgr0"));
    const char* foreground = capability("setaf");
    if (style.foreground >= 0 && foreground != nullptr)
        sequence += capabilityText(tiparm(foreground, static_cast<int>(style.foreground)));
    if (style.bold)
        sequence += capabilityText(capability("bold"));
    if (style.underline)
        sequence += capabilityText(capability("smul"));
    return sequence;
}

std::string rowForShell(const Screen& screen, int row, const TerminalLook& look, const Charset& charset) {
    const std::string bytes = rowText(screen, row);
    std::string text;
    std::uint8_t current = BLANK_COLOUR;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::uint8_t colour = cellAt(screen, static_cast<int>(i) + 1, row).colour;
        // A blank never starts a run: two red words with a differently coloured blank between them
        // need one sequence. Index i is column i + 1 because rowText cuts only the tail.
        if (bytes[i] != ' ' && colour != current) {
            text += shellSequence(styleOf(colour, look));
            current = colour;
        }
        text += charset.spelt[static_cast<unsigned char>(bytes[i])];
    }
    return text + shellSequence({}) + "\n";
}

}  // namespace

std::string screenForShell(const Screen& screen, const TerminalLook& look, const Charset& charset) {
    std::string text;
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        if (!rowText(screen, row).empty())
            text += rowForShell(screen, row, look, charset);
    return text;
}

}  // namespace varnok
