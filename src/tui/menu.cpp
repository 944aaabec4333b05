/*
 * Draws a menu text in three pieces, its hotkey apart from the rest.
 */
#include "tui/menu.h"

#include "tui/answers.h"

namespace varnok {

void writeHotkeyPlace(Screen& screen, const HotkeyPlace& place) {
    moveCursor(screen, place.column, place.row);
    writeText(screen, place.text.substr(0, place.hotkeyAt));
    writeHotkey(screen, place.text[place.hotkeyAt]);
    // Empty when the hotkey comes last.
    writeText(screen, place.text.substr(place.hotkeyAt + 1));
}

}  // namespace varnok
