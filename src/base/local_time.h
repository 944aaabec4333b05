#pragma once
// Moments as the player's clock shows them: the local time zone, TZ when it is set.
#include <chrono>
#include <string>

namespace varnok {

// The minute of moment in local time, "YYYY-MM-DD HH:MM".
std::string localMinuteText(std::chrono::system_clock::time_point moment);

}  // namespace varnok
