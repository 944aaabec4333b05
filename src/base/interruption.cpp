#include "base/interruption.h"

namespace varnok {
namespace {

// Ctrl-C must act within 100 ms: asking every 20 ms leaves room for the chunk being read.
constexpr std::chrono::milliseconds INTERRUPT_CHECK_PERIOD{20};

}  // namespace

void checkInterrupt(PacedInterrupts& paced) {
    const auto now = std::chrono::steady_clock::now();
    if (now < paced.nextCheck)
        return;
    paced.nextCheck = now + INTERRUPT_CHECK_PERIOD;
    paced.source.checkInterrupt();
}

}  // namespace varnok
