/*
 * Builds the Environment purely from the two lookups it is handed, so it reads no process state
 * itself; an unset variable and an empty one both come out as empty text.
 */
#include "base/environment.h"

namespace varnok {

Environment environmentFrom(const VariableLookup& variable, const AccountHomeLookup& accountHome) {
    const auto text = [&variable](std::string_view name) { return variable(name).value_or(""); };
    std::string home = text("HOME");
    if (home.empty())
        if (const std::optional<std::filesystem::path> entry = accountHome())
            home = entry->string();
    return {.home = home,
            .configHome = text("XDG_CONFIG_HOME"),
            .lpDest = text("LPDEST"),
            .printer = text("PRINTER"),
            .noColour = !text("NO_COLOR").empty()};
}

}  // namespace varnok
