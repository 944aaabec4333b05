#pragma once
// An ISO-8859-1 locale made for a test: a fresh machine has only C and C.UTF-8, and localedef
// (Debian package locales) makes one in a folder of the test's own.
#include <cstdlib>
#include <filesystem>
#include <string>

// The locale's name, as LC_ALL takes it once LOCPATH names the folder it was made in.
inline constexpr const char* LATIN1_LOCALE = "en_US.ISO-8859-1";

// Makes LATIN1_LOCALE in folder; whether localedef could.
inline bool makeLatin1Locale(const std::filesystem::path& folder) {
    const std::filesystem::path made = folder / LATIN1_LOCALE;
    const std::string command = "localedef -i en_US -f ISO-8859-1 '" + made.string() + "' >/dev/null 2>&1";
    (void)std::system(command.c_str());
    return std::filesystem::exists(made / "LC_CTYPE");
}
