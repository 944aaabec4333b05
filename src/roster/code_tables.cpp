/*
 * Turns one-byte codes into label text and back, and tidies padded labels into their single-spaced
 * form.
 */
#include "roster/code_tables.h"

#include <algorithm>

namespace varnok {

std::string decodeLabel(CodeTable table, long code) {
    if (code >= 0 && static_cast<unsigned long>(code) < table.size())
        return std::string(table[static_cast<std::size_t>(code)]);
    return "unknown code " + std::to_string(code);
}

// A blank run is only remembered, and written as one space when a further character follows, so
// leading and trailing blanks vanish: "BG " gives "BG".
std::string jsonLabel(std::string_view label) {
    constexpr std::string_view BLANKS = " \t";
    std::string trimmed;
    bool blankRun = false;
    for (char c : label) {
        if (BLANKS.find(c) != std::string_view::npos) {
            blankRun = true;
            continue;
        }
        if (blankRun && !trimmed.empty())
            trimmed += ' ';
        blankRun = false;
        trimmed += c;
    }
    return trimmed;
}

std::vector<std::string> jsonLabels(CodeTable table) {
    std::vector<std::string> labels;
    for (std::string_view label : table)
        if (std::string shown = jsonLabel(label); std::find(labels.begin(), labels.end(), shown) == labels.end())
            labels.push_back(std::move(shown));
    return labels;
}

// The loop runs on after a match so that a later row wins: "left     in cockpit" stands in rows 2
// and 3 and gives 3.
std::optional<std::uint8_t> encodeLabel(CodeTable table, std::string_view label) {
    std::optional<std::uint8_t> code;
    for (std::size_t row = 0; row < table.size(); ++row)
        if (table[row] == label)
            code = static_cast<std::uint8_t>(row);
    return code;
}

}  // namespace varnok
