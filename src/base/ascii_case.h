#pragma once
// The case of ASCII letters, the only letters DOS names and the program's answers change the case
// of: whatever the locale, no other byte is touched.
#include <string>
#include <string_view>

namespace varnok {

constexpr bool isAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool isAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr char asciiUpper(char c) { return isAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char asciiLower(char c) { return isAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// text with its ASCII letters in lower case.
inline std::string asciiLowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        c = asciiLower(c);
    return lowered;
}

}  // namespace varnok
