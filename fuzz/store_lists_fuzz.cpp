// Feeds arbitrary text to the readers of the stores' lists (Steam's libraryfolders.vdf, Heroic's
// installed.json) and of a store's mount words, which any program of the player's may write: they
// must never fail nor recurse without end, and what they give is made of the text's own bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "roster/store_installs.h"

using namespace varnok;

namespace {

void require(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "store lists: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const std::string& path : steamLibraryPaths(text)) {
        require(path.size() <= size, "a library longer than the text it came from");
        if (const std::optional<std::string> word = storeMountWord(path))
            require(word->find('\\') == std::string::npos, "a mount word that keeps a backslash");
    }
    for (const std::string& path : heroicInstallPaths(text))
        require(path.size() <= size, "an install path longer than the text it came from");
    return 0;
}
