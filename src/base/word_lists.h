#pragma once
// Words as messages handle them: how far one is from another, and lists of them laid out in lines.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnok {

// The edits that turn one word into the other: insertions, deletions and replacements.
std::size_t editDistance(std::string_view from, std::string_view to);

// The items joined by ", " in lines of at most width characters (a longer item has a line of its
// own), each line but the last ending with the comma; an item is never split, so that a label
// holding blanks or commas reads whole.
std::vector<std::string> packedLines(const std::vector<std::string>& items, std::size_t width);

}  // namespace varnok
