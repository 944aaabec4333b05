#pragma once
// System calls that a signal may interrupt before they did anything: each is made again then.
#include <cerrno>

namespace varnok {

// Makes call until it is not interrupted by a signal (EINTR), and returns what it last returned;
// errno is then the call's own.
template <typename Call>
auto retryInterrupted(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR)
        result = call();
    return result;
}

}  // namespace varnok
