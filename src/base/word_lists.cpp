/*
 * Measures how far apart two words are and packs items into comma-separated lines; the two
 * functions are independent and keep no state.
 */
#include "base/word_lists.h"

#include <algorithm>

namespace varnok {

std::size_t editDistance(std::string_view from, std::string_view to) {
    // One row of the Levenshtein table is enough: after round i, row[j] is the distance from
    // from's first i characters to to's first j. "shw" to "show" gives 1.
    std::vector<std::size_t> row(to.size() + 1);
    for (std::size_t j = 0; j <= to.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= from.size(); ++i) {
        // Keeps the previous round's row[j - 1], which this round has already overwritten.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= to.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (from[i - 1] == to[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[to.size()];
}

std::vector<std::string> packedLines(const std::vector<std::string>& items, std::size_t width) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The comma that follows every item but the last counts towards its line.
        const std::size_t size = items[i].size() + (i + 1 < items.size() ? 1 : 0);
        // The 1 is the joining blank: at width 10, "abcd," takes "efg," because 5 + 1 + 4 is 10.
        if (!lines.empty() && lines.back().size() + 1 + size <= width)
            lines.back() += ' ';
        else
            lines.emplace_back();
        lines.back() += items[i];
        if (i + 1 < items.size())
            lines.back() += ',';
    }
    return lines;
}

}  // namespace varnok
