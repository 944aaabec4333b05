#include "base/interruption.h"

namespace varnok {

void checkInterrupt(PacedInterrupts& paced) {
    const auto now = std::chrono::steady_clock::now();
    if (now < paced.nextCheck)
        return;
    paced.nextCheck = now + INTERRUPT_CHECK_PERIOD;
    paced.source.checkInterrupt();
}

} // namespace varnok
