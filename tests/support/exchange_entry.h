#pragma once
// The text of an exchange-file entry as the tests write it.
#include <string>
#include <vector>

// An entry's lines, each ended as given.
inline std::string entry(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}
