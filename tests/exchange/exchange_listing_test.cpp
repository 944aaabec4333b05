// The import list read a page at a time: the names of a page's entries, where each begins, and
// where the entry after the page begins.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/interruption.h"
#include "exchange/exchange_file.h"
#include "support/exchange_entry.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

using Names = std::vector<std::string>;

// Entries "E10" onwards, each with ten empty lines after its name: ENTRY_SIZE bytes each.
constexpr long ENTRY_SIZE = 3 + 11 * 2;
// Two-digit numbers keep each name at three characters, so the entry at index i starts at byte 25
// * i. That holds up to "E99", which is a count of 90.
std::string namedEntries(int count) {
    std::string file;
    for (int k = 10; k < 10 + count; ++k)
        file += entry({"E" + std::to_string(k), "", "", "", "", "", "", "", "", "", ""});
    return file;
}

}  // namespace

TEST(ExchangeListing, APageHoldsItsOwnEntriesAndWhereTheNextOneBegins) {
    // Entries "E10" to "E49" fill bytes 0 to 999. With "Cut\r\nWOC" behind them the file is 1008
    // bytes long, so a page from 1010 starts past its end and is empty.
    const std::string forty = namedEntries(40);
    // Eleven empty lines are one whole entry with an empty name.
    const std::string elevenLines(11, '\n');
    const struct {
        std::string file;
        long from;
        std::size_t count;
        Names names;
        // Holds a place only if at least one byte follows the page: a single "x" after eleven line
        // feeds gives 11, while a file that ends with the page gives nothing.
        std::optional<long> next;
    } cases[] = {
        {forty + "Cut\r\nWOC", 0, 3, {"E10", "E11", "E12"}, 3 * ENTRY_SIZE},
        {forty + "Cut\r\nWOC", 16 * ENTRY_SIZE, 2, {"E26", "E27"}, 18 * ENTRY_SIZE},
        {forty + "Cut\r\nWOC", 38 * ENTRY_SIZE, 16, {"E48", "E49", "Cut"}, std::nullopt},
        {forty + "Cut\r\nWOC", 39 * ENTRY_SIZE, 1, {"E49"}, 40 * ENTRY_SIZE},
        {forty + "Cut\r\nWOC", 40 * ENTRY_SIZE, 1, {"Cut"}, std::nullopt},
        {forty + "Cut\r\nWOC", 40 * ENTRY_SIZE + 10, 16, {}, std::nullopt},
        {forty + "Cut\r\nWOC", 500 * ENTRY_SIZE, 16, {}, std::nullopt},
        {forty, 39 * ENTRY_SIZE, 1, {"E49"}, std::nullopt},
        // The line ends of hand-edited files.
        {"", 0, 16, {}, std::nullopt},
        {elevenLines, 0, 1, {""}, std::nullopt},
        {elevenLines + "x", 0, 1, {""}, 11},
        {elevenLines + "\r", 11, 1, {""}, std::nullopt},
        {std::string(12, 'x'), 0, 2, {"xxxxxxxxxxxx"}, std::nullopt},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        writeFileBytes(folder / "vnokwing.dat", c.file);
        NoInterrupts none;
        const ExchangePage page = readExchangePage(gameFolderAt(folder.dir), c.from, c.count, none);
        Names names;
        for (const ListedEntry& listed : page.entries) {
            names.push_back(listed.name);
            // The place must point at the first byte of the name in the file, not only count from
            // the start of the page.
            EXPECT_EQ(c.file.substr(static_cast<std::size_t>(listed.place), listed.name.size()), listed.name);
        }
        EXPECT_EQ(names, c.names) << c.file.size() << " bytes from " << c.from;
        EXPECT_EQ(page.next, c.next) << c.file.size() << " bytes from " << c.from;
    }
}
