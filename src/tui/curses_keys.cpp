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

}  // namespace

void holdBell(HeldBell& bell) { bell.owed = true; }

void ringHeldBell(HeldBell& bell) {
    if (std::exchange(bell.owed, false))
        beep();
}

int readKey(HeldBell& bell) {
    // A termination request that comes after actOnEndRequest looked stays pending until the wait
    // for input, which lets it through by waiting with the mask held.before and is cut short by it.
    EndSignalsHeld held;
    for (;;) {
        actOnEndRequest();
        // Keys curses has already taken in come first, without waiting.
        nodelay(stdscr, TRUE);
        int key = getch();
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
