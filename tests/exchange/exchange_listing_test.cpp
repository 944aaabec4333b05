// The import list read a window of entries at a time: the names of the entries asked for, and the
// number of entries in the whole file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/exchange_file.h"
#include "support/exchange_entry.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

using Names = std::vector<std::string>;

// Entries "E0" onwards, each with ten empty lines after its name.
std::string namedEntries(int count) {
    std::string file;
    for (int k = 0; k < count; ++k)
        file += entry({"E" + std::to_string(k), "", "", "", "", "", "", "", "", "", ""});
    return file;
}

} // namespace

TEST(ExchangeListing, AWindowHoldsOnlyItsOwnNamesAndCountsEveryEntry) {
    const std::string forty = namedEntries(40);
    const std::string elevenLines(11, '\n');
    const struct {
        std::string file;
        std::size_t first;
        std::size_t count;
        Names names;
        std::size_t entries;
    } cases[] = {
        {forty + "Cut\r\nWOC", 0, 3, {"E0", "E1", "E2"}, 41},
        {forty + "Cut\r\nWOC", 16, 2, {"E16", "E17"}, 41},
        {forty + "Cut\r\nWOC", 38, 16, {"E38", "E39", "Cut"}, 41},
        {forty + "Cut\r\nWOC", 41, 16, {}, 41},
        {forty + "Cut\r\nWOC", 500, 16, {}, 41},
        {forty, 39, SIZE_MAX, {"E39"}, 40},
        // Counted only: the line ends of hand-edited files.
        {"", 0, 0, {}, 0},
        {elevenLines, 0, 0, {}, 1},
        {elevenLines + "x", 0, 0, {}, 2},
        {elevenLines + "\r", 0, 0, {}, 2},
        {elevenLines + elevenLines, 0, 0, {}, 2},
        {elevenLines + elevenLines, 1, 0, {}, 2},
        {std::string(12, 'x'), 0, 0, {}, 1},
        {forty, 3, 0, {}, 40},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        writeFileBytes(folder / "vnokwing.dat", c.file);
        const ExchangeListing listing = listExchangeNames(GameFolder{folder.dir}, c.first, c.count);
        EXPECT_EQ(listing.names, c.names) << c.file.size() << " bytes from " << c.first;
        EXPECT_EQ(listing.entries, c.entries) << c.file.size() << " bytes from " << c.first;
    }
}
