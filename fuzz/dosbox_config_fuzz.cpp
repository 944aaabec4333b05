// Feeds arbitrary text to the reader of DOSBox's configuration files, which the player's own files
// (or anyone who can write to them) give: it must never fail, and every folder it makes of a mount
// line must be absolute with no . or .. left in it, whatever the line's quotes, options and ~.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "roster/dosbox_folders.h"

using namespace varnok;

namespace {

void require(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "dosbox configuration: %s\n", what);
    std::abort();
}

// Every user's home is under /home, as far as the fuzzer is told: no account is looked up.
std::optional<std::filesystem::path> homeUnderHome(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos)
        return std::nullopt;
    return std::filesystem::path("/home") / name;
}

bool isTidy(const std::filesystem::path& path) {
    if (!path.is_absolute())
        return false;
    for (const std::filesystem::path& part : path)
        if (part == "." || part == "..")
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const std::string& word : mountedFolderWords(text)) {
        require(word.size() <= size, "a folder word longer than the text it came from");
        for (const std::filesystem::path& folder : mountedFolderPaths(word, "/conf/dosbox", "/home/p", homeUnderHome))
            require(isTidy(folder), "a mounted folder that is relative or keeps a . or ..");
    }
    return 0;
}
