// The patterns the schema gives for the codes in no table, without starting the program.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>

#include "commands/pilot_schema.h"

using namespace varnok;

TEST(PilotSchema, ANumbersPatternMatchesItsRangeAndNothingElse) {
    // The bounds lie where digits are gained or the leading one changes, as in 99 to 100 and 199
    // to 201, or hold a single number.
    const std::pair<long, long> ranges[] = {{0, 0},   {2, 255}, {12, 255}, {18, 255},  {30, 255}, {7, 7},
                                            {10, 99}, {0, 999}, {99, 100}, {101, 109}, {199, 201}};
    for (const auto& [low, high] : ranges) {
        const std::string pattern = numbersPattern(low, high);
        SCOPED_TRACE(pattern);
        // The group puts every alternative of the pattern between ^ and $.
        const std::regex whole("^(" + pattern + ")$");
        for (long number = 0; number <= 1100; ++number)
            EXPECT_EQ(std::regex_match(std::to_string(number), whole), number >= low && number <= high) << number;
        // A leading zero is no match: 07 fails for the range 7 to 7.
        EXPECT_FALSE(std::regex_match("0" + std::to_string(high), whole));
    }
}
