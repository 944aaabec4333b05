/*
 * Floors the moment to whole seconds, converts it to local calendar fields and prints them without
 * the seconds, so 14:05:59 shows as 14:05, never rounded up.
 */
#include "base/local_time.h"

#include <array>
#include <ctime>

namespace varnok {

std::string localMinuteText(std::chrono::system_clock::time_point moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::floor<std::chrono::seconds>(moment)));
    std::tm local{};
    ::localtime_r(&seconds, &local);
    std::array<char, 32> text{};
    return {text.data(), std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M", &local)};
}

}  // namespace varnok
