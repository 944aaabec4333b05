#include "tui/terminal_signals.h"

#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

#include "base/failure.h"

namespace varnok {

namespace {

// The signal of a termination request, 0 while there is none. A signal handler can only leave
// word in such a flag; the read of the next key acts on it.
volatile std::sig_atomic_t endRequest = 0;

void noteEndRequest(int signalNumber) { endRequest = signalNumber; }

}  // namespace

void noteEndRequests() {
    struct sigaction action {};
    action.sa_handler = noteEndRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a wait for a key is cut short
    for (int signalNumber : endSignals())
        sigaction(signalNumber, &action, nullptr);
}

void obeyEndRequests() {
    for (int signalNumber : endSignals())
        std::signal(signalNumber, SIG_DFL);
}

void actOnEndRequest() {
    const int signalNumber = endRequest;
    if (signalNumber == 0)
        return;
    if (signalNumber == SIGHUP)
        failIo(READ_PAST_END, "the terminal hung up");
    throw Interrupted{};
}

void holdCursesSignals() {
    sigset_t held = signalSet({SIGINT, SIGTSTP, SIGWINCH});
    pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

void passOnEndRequest() {
    const int signalNumber = endRequest;
    if (signalNumber == 0 || signalNumber == SIGHUP || signalNumber == SIGINT)
        return;
    std::signal(signalNumber, SIG_DFL);
    sigset_t ending = signalSet({signalNumber});
    pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
    std::raise(signalNumber);
}

// The leak check at exit stops the program with SIGSTOP while it looks. The SIGCONT the kernel
// sends a session leader whose terminal is closed would cancel that stop, and the check would then
// wait for it for ever at full speed. The terminal, given back by now, is let go, so that its
// closing sends nothing more.
void releaseTerminalBeforeLeakCheck() {
#if defined(__SANITIZE_ADDRESS__)
    if (::getsid(0) == ::getpid())
        ::ioctl(STDIN_FILENO, TIOCNOTTY);
#endif
}

}  // namespace varnok
