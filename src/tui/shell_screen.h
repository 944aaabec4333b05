#pragma once
// The last screen as the full screen leaves it in the shell: its rows in their colours, as text.
#include <string>

#include "base/charset.h"
#include "tui/screen.h"
#include "tui/terminal_colours.h"

namespace varnok {

// The screen's non-empty rows as the shell is to keep them: glyphs in charset, each run of a
// colour begun by the terminal's sequence for its look, and every row ended in the plain look.
std::string screenForShell(const Screen& screen, const TerminalLook& look, const Charset& charset);

}  // namespace varnok
