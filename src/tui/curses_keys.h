#pragma once
// The keys read from the curses window: curses' key codes and the typed bytes, made into keys.
#include <optional>

#include "base/charset.h"
#include "tui/line_editor.h"

namespace varnok {

// Reads one key: a byte as typed, or a curses key code (KEY_MIN and above) for a key curses
// recognised. Characters are made of the bytes by the decoder, never by curses, which would wait
// for the rest of a character that never comes. A termination request or lost input ends the read
// (actOnEndRequest, IoFailure(READ_PAST_END)).
int readKey();
// Whether a curses key code is no typed byte but a key curses recognised.
bool isNamedKey(int key);
// Whether a curses key code tells that the window has a new size.
bool isResize(int key);

// The key a curses key code makes, taking a byte into decoder: none while a character is
// unfinished or for a byte that makes none. A byte the character set cannot make a character of,
// and a character left unfinished by another key, are refused with a beep as they come, so a
// wrong byte never holds back the keys after it.
std::optional<Key> keyOfInput(int key, InputDecoder& decoder);

}  // namespace varnok
