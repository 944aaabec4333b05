#pragma once
// How a long piece of work lets the player stop it: it asks its source now and then.
#include <chrono>

namespace varnok {

// Whatever can tell that the player has asked to stop (Ctrl-C on the keyboard, a termination
// signal). Asked between the chunks of a long file read.
struct InterruptSource {
    // Throws Interrupted (or the failure a hang-up is) when the player has asked to stop.
    virtual void checkInterrupt() = 0;

protected:
    ~InterruptSource() = default;
};

// A source that never stops anything: for work no player is waiting on.
struct NoInterrupts final : InterruptSource {
    void checkInterrupt() override {}
};

// Passes the checks of a loop on to its source at most once every 20 ms, so a
// loop that checks after every chunk stays as fast as one that never checks. The first check is
// passed on at once.
struct PacedInterrupts {
    InterruptSource& source;
    std::chrono::steady_clock::time_point nextCheck{};
};

void checkInterrupt(PacedInterrupts& paced);

}  // namespace varnok
