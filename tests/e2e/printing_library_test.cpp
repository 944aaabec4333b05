// The editor must start, and do everything but print, on a machine without the CUPS library: the
// program opens it only when the player prints, so the dynamic loader must never be asked for it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// What ldd says the built program loads at start, one library a line.
std::string librariesLoadedAtStart() {
    std::string text;
    FILE* ldd = ::popen("ldd '" VARNOK_BINARY "'", "r");
    if (ldd == nullptr)
        return text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, ldd) != nullptr)
        text += buffer;
    ::pclose(ldd);
    return text;
}

TEST(PrintingLibrary, IsNotAmongTheLibrariesTheEditorLoadsAtStart) {
    const std::string libraries = librariesLoadedAtStart();
    ASSERT_NE(libraries.find("libc.so.6"), std::string::npos) << "ldd gave no list:\n" << libraries;
    EXPECT_EQ(libraries.find("libcups"), std::string::npos) << libraries;
}

}  // namespace
