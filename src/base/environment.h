#pragma once
// What the program takes from its environment, read once at its start and handed down: the
// player's home folder, where DOSBox keeps its configuration, the printer named for the run, and
// whether colours are refused. The locale, TERM and CUPS_SERVER are left to the libraries that
// read them.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace varnok {

// The environment as the program uses it; an empty text is a variable that is not set.
struct Environment {
    // HOME, else the home folder of the user's account; empty when neither gives one.
    std::string home{};
    // XDG_CONFIG_HOME as given.
    std::string configHome{};
    // LPDEST and PRINTER as given: the printer destination, read the way lp and lpr read them.
    std::string lpDest{};
    std::string printer{};
    // NO_COLOR set to anything but the empty text.
    bool noColour = false;
};

// The value of an environment variable; none when it is not set.
using VariableLookup = std::function<std::optional<std::string>(std::string_view name)>;
// The home folder of the user the program runs as, from the user database (the password entry).
using AccountHomeLookup = std::function<std::optional<std::filesystem::path>()>;

// The environment that the variables give; the account's home is asked for only when HOME is unset
// or empty.
Environment environmentFrom(const VariableLookup& variable, const AccountHomeLookup& accountHome);

}  // namespace varnok
