#include "roster/code_tables.h"

namespace varnok {

std::string decodeLabel(CodeTable table, long code) {
    if (code >= 0 && static_cast<unsigned long>(code) < table.size())
        return std::string(table[static_cast<std::size_t>(code)]);
    return "unknown code " + std::to_string(code);
}

std::optional<std::uint8_t> encodeLabel(CodeTable table, std::string_view label) {
    std::optional<std::uint8_t> code;
    for (std::size_t row = 0; row < table.size(); ++row)
        if (table[row] == label)
            code = static_cast<std::uint8_t>(row);
    return code;
}

}  // namespace varnok
