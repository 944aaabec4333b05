#pragma once
// The keys read from the curses window: curses' key codes and the typed bytes, made into keys.
#include <optional>

#include "base/charset.h"
#include "tui/line_editor.h"

namespace varnok {

// The bell of refused keys, held back while more input is waiting: a run of refused characters (a
// paste of them, or of more than an answer holds) rings it once, not once a character.
struct HeldBell {
    bool owed = false;
};
// A key was refused: the bell rings when the run of refused keys ends.
void holdBell(HeldBell& bell);
// Ends a run of refused keys: rings the bell if one is owed.
void ringHeldBell(HeldBell& bell);

// Reads one key: a byte as typed, or a curses key code (KEY_MIN and above) for a key curses
// recognised. Characters are made of the bytes by the decoder, never by curses, which would wait
// for the rest of a character that never comes. An escape sequence the terminal's description
// lacks ("ESC [" with its parameters and final byte, or "ESC O" and a byte) is read whole and
// given as a key code the editor has no use for, never as Esc and typed bytes. A bell held is rung before the read
// waits for a key not yet typed. A termination request or lost input ends the read (actOnEndRequest,
// IoFailure(READ_PAST_END)).
int readKey(HeldBell& bell);
// Whether a curses key code is no typed byte but a key curses recognised.
bool isNamedKey(int key);
// Whether a curses key code tells that the window has a new size.
bool isResize(int key);

// The key a curses key code makes, taking a byte into decoder: none while a character is
// unfinished or for a byte that makes none. A byte the character set cannot make a character of,
// and a character left unfinished by another key, are refused as they come (the bell held), so a
// wrong byte never holds back the keys after it.
std::optional<Key> keyOfInput(int key, InputDecoder& decoder, HeldBell& bell);

}  // namespace varnok
