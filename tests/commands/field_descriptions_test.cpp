// What the keys command says of the catalogue, without starting the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "commands/field_descriptions.h"

using namespace varnok;

TEST(FieldDescriptions, KeysGiveEachLabelOnALineOfItsOwnQuotedAsJsonDoes) {
    const std::vector<std::string> lines = keyLines();
    const auto at = [&lines](const std::string& line) { return std::find(lines.begin(), lines.end(), line); };
    ASSERT_NE(at("rank: label, one of:"), lines.end());
    EXPECT_EQ(*(at("rank: label, one of:") + 1), "  \"WOC\"");
    EXPECT_NE(at("  \"BG\""), lines.end());
    EXPECT_NE(at("  \"right in cockpit monocle, glasses\""), lines.end());
    EXPECT_NE(at("name: text, at most 25 characters"), lines.end());
    EXPECT_NE(at("campaigns: number, 0 to 327"), lines.end());
    EXPECT_NE(at("wingmen.D.medals.NDS: number, 0 to 255"), lines.end());
    // A face label shared by many codes is listed once under each wingman.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "  \"forward in cockpit\""), 4);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line[0] != ' '; }), 72);
}
