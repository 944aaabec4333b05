#pragma once
// The text of an exchange-file entry as the tests write it.
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/exchange_file.h"

// An entry's lines, each ended as given.
inline std::string entry(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

// The name line of every entry of the exchange file, all held at once: for the tests' small files.
inline std::vector<std::string> listExchangeEntries(const varnok::GameFolder& folder) {
    return varnok::listExchangeNames(folder, 0, SIZE_MAX).names;
}
