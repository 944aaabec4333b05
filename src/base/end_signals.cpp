#include "base/end_signals.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "base/failure.h"

namespace varnok {
namespace {

// A line the handler writes: kept in a buffer of its own, since a handler may not allocate.
struct EndingLine {
    std::array<char, 256> text{};
    std::size_t size = 0;
};

// Set once, before the handlers that read them are installed.
EndingLine interruptedLine;
EndingLine terminatedLine;

void keep(EndingLine& line, std::string_view text) {
    line.size = std::min(text.size(), line.text.size());
    std::copy_n(text.begin(), line.size, line.text.begin());
}

void endWithLine(int signalNumber) {
    const EndingLine& line = signalNumber == SIGINT ? interruptedLine : terminatedLine;
    // One try only: a standard error that takes nothing must not keep the program from ending.
    if (::write(STDERR_FILENO, line.text.data(), line.size) < 0) {
    }
    ::_exit(128 + signalNumber);
}

bool ignoredAtStart(int signalNumber) {
    struct sigaction current {};
    return sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

std::vector<int> endSignals() {
    std::vector<int> signalNumbers = {SIGTERM, SIGHUP,  SIGINT,    SIGQUIT,   SIGALRM, SIGUSR1, SIGUSR2,
                                      SIGPOLL, SIGPROF, SIGVTALRM, SIGSTKFLT, SIGPWR,  SIGXCPU};
    for (int realTime = SIGRTMIN; realTime <= SIGRTMAX; ++realTime)
        signalNumbers.push_back(realTime);
    return signalNumbers;
}

sigset_t signalSet(const std::vector<int>& signalNumbers) {
    sigset_t set;
    sigemptyset(&set);
    for (int signalNumber : signalNumbers)
        sigaddset(&set, signalNumber);
    return set;
}

EndSignalsHeld::EndSignalsHeld() {
    sigset_t held = signalSet(endSignals());
    pthread_sigmask(SIG_BLOCK, &held, &before);
}

EndSignalsHeld::EndSignalsHeld(EndSignalsHeld&& other) noexcept : before(other.before) { other.holding = false; }

EndSignalsHeld::~EndSignalsHeld() {
    if (holding)
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

InterruptSignalHeld::InterruptSignalHeld() : ignored(ignoredAtStart(SIGINT)) {
    sigset_t held = signalSet({SIGINT});
    pthread_sigmask(SIG_BLOCK, &held, &before);
}

InterruptSignalHeld::~InterruptSignalHeld() { pthread_sigmask(SIG_SETMASK, &before, nullptr); }

void InterruptSignalHeld::checkInterrupt() {
    sigset_t pending;
    if (ignored || sigpending(&pending) != 0 || sigismember(&pending, SIGINT) != 1)
        return;
    // Taken, so that it does not end the program once the mask found is put back.
    const sigset_t interrupt = signalSet({SIGINT});
    const timespec now{};
    sigtimedwait(&interrupt, nullptr, &now);
    throw Interrupted{};
}

void endByBrokenPipe() {
    std::signal(SIGPIPE, SIG_DFL);
    const sigset_t pipe = signalSet({SIGPIPE});
    pthread_sigmask(SIG_UNBLOCK, &pipe, nullptr);
    std::raise(SIGPIPE);
    ::_exit(128 + SIGPIPE);
}

void endOnStopSignals(std::string_view interruptedText, std::string_view terminatedText) {
    keep(interruptedLine, interruptedText);
    keep(terminatedLine, terminatedText);
    struct sigaction action {};
    action.sa_handler = endWithLine;
    // Nothing else may act while the line is written and the program ends.
    sigfillset(&action.sa_mask);
    for (int signalNumber : {SIGINT, SIGTERM})
        if (!ignoredAtStart(signalNumber))
            sigaction(signalNumber, &action, nullptr);
}

}  // namespace varnok
