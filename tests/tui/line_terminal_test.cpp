// What line mode makes of the bytes a script or a pipe types.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/failure_code.h"
#include "tui/line_terminal.h"

using namespace varnok;

namespace {

// The lines a LineTerminal reads from input, until the input ends; the screen dumps are dropped.
std::vector<std::string> linesRead(const std::string& input) {
    std::FILE* in = ::fmemopen(const_cast<char*>(input.data()), input.size(), "r");
    std::FILE* out = std::fopen("/dev/null", "w");
    LineTerminal terminal(in, out, charsetNamed("UTF-8"));
    std::vector<std::string> lines;
    const Screen screen{};
    EXPECT_EQ(failureCode([&] {
                  for (;;)
                      lines.push_back(terminal.readLine(screen, HelpPage{}));
              }),
              READ_PAST_END);
    std::fclose(in);
    std::fclose(out);
    return lines;
}

}  // namespace

TEST(LineTerminal, ControlBytesAreDroppedAndLineEndsOfEitherKindEndALine) {
    const std::string input = std::string("Sm\0ith\n", 7) + "\x02Jo\x1B[2Jnes\x7F\r\n\r\n\x01\nlast";
    EXPECT_EQ(linesRead(input), (std::vector<std::string>{"Smith", "Jo[2Jnes", "", "", "last"}));
}

TEST(LineTerminal, AnOverLongLineKeepsOneCharacterMoreThanAnAnswerAndTheNextLineIsReadWhole) {
    const std::string input = std::string(1'000'000, 'x') + "\nnext\n";
    EXPECT_EQ(linesRead(input), (std::vector<std::string>{std::string(ANSWER_MAX + 1, 'x'), "next"}));
}

TEST(LineTerminal, CharactersComeAsTheirCodePageBytesAndThoseItLacksAreDropped) {
    const std::string input = "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x98\xBA\xC2\x85!\n";  // é, €, ☺ and a C1 control
    EXPECT_EQ(linesRead(input), (std::vector<std::string>{"Caf\x82  \x01!"}));
}
