// The editor must start, and do everything but print, on a machine without the CUPS library: the
// program opens it only when the player prints, so the dynamic loader must never be asked for it.
#include <gtest/gtest.h>

#include <string>

#include "support/child_process.h"

namespace {

// What ldd says the built program loads at start, one library a line.
std::string librariesLoadedAtStart() { return commandOutput("ldd '" VARNOK_BINARY "'"); }

TEST(PrintingLibrary, IsNotAmongTheLibrariesTheEditorLoadsAtStart) {
    const std::string libraries = librariesLoadedAtStart();
    ASSERT_NE(libraries.find("libc.so.6"), std::string::npos) << "ldd gave no list:\n" << libraries;
    EXPECT_EQ(libraries.find("libcups"), std::string::npos) << libraries;
}

}  // namespace
