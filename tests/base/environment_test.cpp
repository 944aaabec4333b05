// The environment read once at the start: the home taken from HOME or else the user's account,
// and each other variable as the program uses it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "base/environment.h"

using namespace varnok;

namespace {

using Variables = std::map<std::string, std::string, std::less<>>;

// The environment that variables give a user whose account's home is accountHome (none: no entry).
Environment environmentOf(const Variables& variables, std::optional<std::filesystem::path> accountHome) {
    return environmentFrom(
        [&variables](std::string_view name) -> std::optional<std::string> {
            const auto found = variables.find(name);
            return found != variables.end() ? std::optional<std::string>(found->second) : std::nullopt;
        },
        [accountHome] { return accountHome; });
}

}  // namespace

TEST(Environment, TheHomeIsHomeElseTheAccountsAndTheOtherVariablesAreTakenAsGiven) {
    const struct {
        const char* what;
        Variables variables;
        std::optional<std::filesystem::path> accountHome;
        std::string home;
    } cases[] = {
        {"HOME set", {{"HOME", "/h"}}, "/users/pat", "/h"},
        {"HOME unset", {}, "/users/pat", "/users/pat"},
        {"HOME empty", {{"HOME", ""}}, "/users/pat", "/users/pat"},
        {"no HOME and no account entry", {}, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(environmentOf(c.variables, c.accountHome).home, c.home);
    }

    const Environment given = environmentOf(
        {{"XDG_CONFIG_HOME", "relative/xdg"}, {"LPDEST", "laser/draft"}, {"PRINTER", "lp"}, {"NO_COLOR", "0"}}, "/u");
    EXPECT_EQ(given.configHome, "relative/xdg");
    EXPECT_EQ(given.lpDest, "laser/draft");
    EXPECT_EQ(given.printer, "lp");
    EXPECT_TRUE(given.noColour);
    // NO_COLOR refuses colours only when it holds something.
    EXPECT_FALSE(environmentOf({{"NO_COLOR", ""}}, "/u").noColour);
    EXPECT_FALSE(environmentOf({}, "/u").noColour);
}
