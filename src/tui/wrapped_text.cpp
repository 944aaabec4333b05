/*
 * Cuts greedily, returning views into the caller's text, which must outlive them.
 */
#include "tui/wrapped_text.h"

#include <algorithm>

namespace varnok {

std::vector<std::string_view> wrapAtBlanks(std::string_view text, std::size_t width) {
    std::vector<std::string_view> lines;
    while (text.size() > width) {
        // A blank right after a full line counts: "abc def" at width 3 cuts at 3.
        std::size_t cut = text.rfind(' ', width);
        if (cut == std::string_view::npos || cut == 0)
            cut = width;
        lines.push_back(text.substr(0, cut));
        text = text.substr(cut);
        // With only blanks left, npos is capped to the size.
        text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    }
    if (!text.empty())
        lines.push_back(text);
    return lines;
}

}  // namespace varnok
