/*
 * Draws the choices in span order, taking names from the table by index.
 */
#include "screens/wingman_choices.h"

namespace varnok {

void writeWingmanChoices(Screen& screen, const WingmanTable& wingmen, std::span<const WingmanChoice> choices) {
    for (const WingmanChoice& choice : choices) {
        writeHotkeyPlace(screen, *choice.place);
        // Tests presence, not value: A's index 0 still gets its name.
        if (choice.action)
            writeText(screen, nameText(wingmen.at(static_cast<std::size_t>(*choice.action)).name));
    }
}

}  // namespace varnok
