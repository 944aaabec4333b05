// Names written for the player to paste into a shell, checked by the shell itself.
#include <gtest/gtest.h>

#include <string>

#include "base/shell_words.h"
#include "support/child_process.h"

using namespace varnok;

namespace {

// What bash makes of word: the bytes of the one argument it reads there.
std::string bashReads(const std::string& word) {
    return commandOutput("LC_ALL=C bash -c " + shellQuoted("printf %s " + word) + " 2>&1");
}

}  // namespace

TEST(ShellWords, ANameIsQuotedSoThatPastingItNamesThoseVeryBytes) {
    struct Case {
        const char* set;
        std::string name;
        std::string quoted;
    };
    const Case cases[] = {
        {"UTF-8", "/home/p/dos/VARNOK", "'/home/p/dos/VARNOK'"},
        {"UTF-8", "C's VARNOK $HOME", "'C'\\''s VARNOK $HOME'"},
        {"UTF-8", "caf\xC3\xA9", "'caf\xC3\xA9'"},
        {"UTF-8", "x\x1B]2;PWNED\x07\x1B[31m\nY", "$'x\\e]2;PWNED\\a\\e[31m\\nY'"},
        {"UTF-8", "it's\t\\\x01\x7F", "$'it\\'s\\t\\\\\\x01\\x7F'"},
        {"UTF-8",
         "u\xC2\x9B"
         "1",
         "$'u\\xC2\\x9B1'"},                  // U+009B; the digit after it stays a digit
        {"UTF-8", "caf\xE9", "$'caf\\xE9'"},  // Latin-1, no UTF-8
        {"ISO-8859-1", "u\x9Bv", "$'u\\x9Bv'"},
        {"ISO-8859-1", "caf\xE9", "'caf\xE9'"},
        {"ANSI_X3.4-1968", "caf\xC3\xA9", "$'caf\\xC3\\xA9'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.set) + " " + c.name);
        const Charset charset = charsetNamed(c.set);
        EXPECT_EQ(shellQuoted(c.name, charset), c.quoted);
        EXPECT_EQ(holdsUnshowable(c.name, charset), c.quoted.starts_with("$"));
        EXPECT_EQ(bashReads(c.quoted), c.name);
    }
}
