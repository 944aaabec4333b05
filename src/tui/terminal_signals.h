#pragma once
// The signals that would end the program while the full screen runs: noted by a handler, acted on
// where a key is read, and passed on once the terminal is given back.
#include <csignal>

#include "base/end_signals.h"

namespace varnok {

// Termination requests (every signal whose default action ends the program, but for those that
// report a fault of the program itself, SIGPIPE and SIGKILL) are noted rather than obeyed at once,
// so that a save being written is finished and the terminal is given back through the normal way
// out. Set before curses starts, which then leaves these signals alone.
void noteEndRequests();
// Lets the termination requests end the program at once again, as before noteEndRequests.
void obeyEndRequests();
// Throws for a termination request noted so far: a hang-up ends the program as lost input does
// (IoFailure(READ_PAST_END)); SIGINT, and every other signal, as Ctrl-C (Interrupted).
void actOnEndRequest();

// Curses' own handlers for SIGINT, SIGTSTP and SIGWINCH draw on, or end, a screen that is going
// away: from here on they wait until the program has ended.
void holdCursesSignals();
// Once the terminal is given back: only the hang-up and SIGINT have an ending of their own; any
// other termination request noted ends the program now as it would have, so its parent learns
// what stopped it.
void passOnEndRequest();
// Under the address sanitizer, lets go of the terminal the program leads the session of, so that
// its closing cannot spoil the leak check at exit; nothing elsewhere.
void releaseTerminalBeforeLeakCheck();

}  // namespace varnok
