#include "tui/curses_keys.h"

#include <cerrno>
#include <ncurses.h>
#include <poll.h>
#include <unistd.h>

#include <utility>

#include "base/failure.h"
#include "tui/terminal_signals.h"

namespace varnok {

namespace {

constexpr int ESC = 27;
// The code readKey gives an escape sequence the terminal's description lacks, read whole: past
// every code curses gives a key, it is a key the editor has no use for.
constexpr int UNKNOWN_SEQUENCE = KEY_MAX + 1;

NamedKey namedKeyOf(int key) {
    switch (key) {
    case KEY_ENTER: return NamedKey::enter;
    case KEY_BACKSPACE: return NamedKey::backspace;
    case KEY_DC: return NamedKey::deleteForward;
    case KEY_LEFT: return NamedKey::left;
    case KEY_RIGHT: return NamedKey::right;
    case KEY_HOME: return NamedKey::home;
    case KEY_END: return NamedKey::end;
    case KEY_RESIZE: return NamedKey::resize;
    default: return key == KEY_F(1) ? NamedKey::help : NamedKey::other;
    }
}

// The next byte or key curses holds, or that the terminal has sent, without waiting: ERR if none.
int keyWaiting() {
    nodelay(stdscr, TRUE);
    return getch();
}

// The bytes of a control sequence after its "ESC [": parameters, then intermediates, then one final
// byte, as after "ESC O".
bool isSequenceMiddle(int key) { return key >= 0x20 && key <= 0x3F; }
bool isSequenceFinal(int key) { return key >= 0x40 && key <= 0x7E; }

// What an Esc curses could not match to a key stands for. Curses has waited for a sequence's
// bytes, so those of a sequence sent whole are there now: a control sequence ("ESC [", its
// parameters and final byte) or one of three bytes ("ESC O" and a byte) is a key the terminal's
// description does not name, read whole so that none of its bytes is typed. A sequence broken off
// is dropped too, and the byte or key that broke it is kept for the next read. Esc alone is Esc.
int keyAfterEscape() {
    const int introducer = keyWaiting();
    if (introducer != '[' && introducer != 'O') {
        if (introducer != ERR)
            ungetch(introducer);
        return ESC;
    }
    int key = keyWaiting();
    if (introducer == '[')
        while (isSequenceMiddle(key))
            key = keyWaiting();
    if (key != ERR && !isSequenceFinal(key))
        ungetch(key);
    return UNKNOWN_SEQUENCE;
}

// Reads one key as curses gives it; Esc is no further looked at.
int readCursesKey(HeldBell& bell) {
    // A termination request that comes after actOnEndRequest looked stays pending until the wait
    // for input, which lets it through by waiting with the mask held.before and is cut short by it.
    EndSignalsHeld held;
    for (;;) {
        actOnEndRequest();
        // Keys curses has already taken in come first, without waiting.
        int key = keyWaiting();
        if (key != ERR)
            return key;
        ringHeldBell(bell);
        pollfd input{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
        if (ppoll(&input, 1, nullptr, &held.before) < 0) {
            if (errno == EINTR)
                continue;  // a termination request, or a resize curses turns into a key
            failWithErrno("wait for", "the keyboard");
        }
        nodelay(stdscr, FALSE);
        key = getch();
        // Input was announced: a blocking read that returns nothing means it is gone for good.
        if (key == ERR)
            failIo(READ_PAST_END, "keyboard input ended");
        return key;
    }
}

}  // namespace

void holdBell(HeldBell& bell) { bell.owed = true; }

void ringHeldBell(HeldBell& bell) {
    if (std::exchange(bell.owed, false))
        beep();
}

int readKey(HeldBell& bell) {
    const int key = readCursesKey(bell);
    return key == ESC ? keyAfterEscape() : key;
}

bool isNamedKey(int key) { return key >= KEY_MIN; }

bool isResize(int key) { return key == KEY_RESIZE; }

std::optional<Key> keyOfInput(int key, InputDecoder& decoder, HeldBell& bell) {
    if (isNamedKey(key)) {
        // A function key ends a character left unfinished: its bytes will not come now. A new
        // window size is no key the player pressed.
        if (!isResize(key) && dropUnfinished(decoder))
            holdBell(bell);
        return Key{.named = namedKeyOf(key)};
    }
    const DecodedByte decoded = decodeByte(decoder, static_cast<unsigned char>(key));
    if (decoded.droppedSequence || decoded.refused)
        holdBell(bell);
    if (!decoded.character)
        return std::nullopt;
    return Key{.character = *decoded.character};
}

}  // namespace varnok
