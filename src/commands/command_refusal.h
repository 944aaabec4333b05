#pragma once
// Why a command refuses its input or cannot go on: one line on standard error, exit status 1.
#include <stdexcept>
#include <string>

namespace varnok {

constexpr int REFUSED_STATUS = 1;

// A refusal: what names the culprit (the KEY=VALUE, the JSON key) and why it is refused.
struct CommandRefusal : std::runtime_error {
    explicit CommandRefusal(const std::string& why) : std::runtime_error(why) {}
};

} // namespace varnok
