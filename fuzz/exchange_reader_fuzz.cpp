// libFuzzer target for the exchange file's reader: any bytes as "vnokwing.dat" are listed a page at
// a time, and the first entries read into a wingman table, without a failure stop and without an
// imported wingman that the roster could not store or the file could not take back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/interruption.h"
#include "exchange/exchange_file.h"
#include "roster/code_tables.h"

using namespace varnok;

namespace {

// How many entries of each input are read in full.
constexpr std::size_t ENTRIES_READ = 4;
// The page sizes listed from each input, and how many pages of each are turned: every page reads a
// chunk of the file, so a file of thousands of short entries is listed only in part.
constexpr std::size_t PAGE_SIZES[] = {1, 16};
constexpr std::size_t PAGES_TURNED = 8;

void require(bool holds) {
    if (!holds)
        std::abort();
}

// One folder for the whole run: every input replaces the exchange file in it.
const GameFolder& fuzzFolder() {
    static const GameFolder folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "exchange-fuzz-XXXXXX").string();
        require(::mkdtemp(pattern.data()) != nullptr);
        return gameFolderAt(pattern);
    }();
    return folder;
}

void writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    require(out.good());
}

// One line of the file as the reader should see it, and the byte it begins at.
struct ExpectedLine {
    std::string text;
    long place = 0;
};

// The file's lines as the reader should see them: split at LF, one CR before it dropped, text after
// the last LF one more line.
std::vector<ExpectedLine> expectedLines(const std::uint8_t* data, std::size_t size) {
    std::vector<ExpectedLine> lines;
    ExpectedLine line;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != '\n') {
            line.text += static_cast<char>(data[i]);
            continue;
        }
        if (!line.text.empty() && line.text.back() == '\r')
            line.text.pop_back();
        lines.push_back(std::move(line));
        line = {"", static_cast<long>(i + 1)};
    }
    if (!line.text.empty()) {
        if (line.text.back() == '\r')
            line.text.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

// The entries of the file's first pages of pageSize entries, at most pageCount pages.
std::vector<ListedEntry> listInPages(const GameFolder& folder, std::size_t pageSize, std::size_t pageCount) {
    NoInterrupts none;
    std::vector<ListedEntry> entries;
    std::optional<long> from = 0;
    for (std::size_t page = 0; from && page < pageCount; ++page) {
        const ExchangePage shown = readExchangePage(folder, *from, pageSize, none);
        require(shown.entries.size() <= pageSize);
        require(!shown.next || shown.entries.size() == pageSize);
        entries.insert(entries.end(), shown.entries.begin(), shown.entries.end());
        from = shown.next;
    }
    return entries;
}

WingmanRecord sentinel(char mark) {
    WingmanRecord wingman;
    storeName(wingman.name, std::string(3, mark));
    wingman.rank = "COL";
    wingman.face = "This is your picture";
    wingman.medals = {1, 2, 3, 4, 5, 6, 7, 8};
    return wingman;
}

// An imported wingman fits the roster, and one the exchange file can hold reads back unchanged.
void checkImported(const WingmanRecord& wingman) {
    require(encodeLabel(RANK_TABLE, wingman.rank).has_value());
    require(encodeLabel(FACE_TABLE, wingman.face).has_value());
    require(nameText(wingman.name).size() <= WINGMAN_NAME_MAX);
    for (std::int16_t count : wingman.medals)
        require(count >= 0 && count <= EXCHANGE_MEDAL_MAX);

    const GameFolder& folder = fuzzFolder();
    writeFile(exchangePath(folder), nullptr, 0);
    WingmanTable table{};
    table[1] = wingman;
    NoInterrupts none;
    const ExportRefusal fault = appendWingman(folder, table, 1, none);
    require(fault == ExportRefusal::none || fault == ExportRefusal::lineEndInName);
    if (fault != ExportRefusal::none)
        return;
    WingmanTable back{};
    const std::vector<ListedEntry> entries = listInPages(folder, 1, 2);
    require(entries.size() == 1);
    require(readWingman(folder, entries[0], back, 2, none).valid());
    require(back[2] == wingman);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const GameFolder& folder = fuzzFolder();
    writeFile(exchangePath(folder), data, size);

    const std::vector<ExpectedLine> lines = expectedLines(data, size);
    // Every entry is listed at the place its first line begins, whatever the size of the pages.
    std::vector<ListedEntry> entries;
    for (std::size_t k = 0; k < lines.size(); k += EXCHANGE_ENTRY_LINES)
        entries.push_back({lines[k].place, lines[k].text.substr(0, LISTED_NAME_MAX)});
    for (std::size_t pageSize : PAGE_SIZES) {
        const std::vector<ListedEntry> listed = listInPages(folder, pageSize, PAGES_TURNED);
        require(listed.size() == std::min(entries.size(), pageSize * PAGES_TURNED));
        require(std::equal(listed.begin(), listed.end(), entries.begin()));
    }

    NoInterrupts none;
    std::vector<WingmanRecord> imported;
    std::vector<ListedEntry> asked(entries.begin(),
                                   entries.begin() + static_cast<long>(std::min(entries.size(), ENTRIES_READ)));
    // An entry the list no longer shows as it was, and one past the end of the file.
    if (!entries.empty())
        asked.push_back({entries[0].place, entries[0].name + "?"});
    asked.push_back({static_cast<long>(size), ""});
    for (std::size_t i = 0; i < asked.size(); ++i) {
        WingmanTable table = {sentinel('a'), sentinel('b'), sentinel('c'), sentinel('d')};
        const WingmanTable before = table;
        const int wingman = static_cast<int>(i % 4);
        const EntryReading reading = readWingman(folder, asked[i], table, wingman, none);
        if (i >= std::min(entries.size(), ENTRIES_READ))
            require(reading.refusal ==
                    (asked[i].place == static_cast<long>(size) ? EntryRefusal::missing : EntryRefusal::changed));
        for (int w = 0; w < 4; ++w)
            if (w != wingman || !reading.valid())
                require(table[static_cast<std::size_t>(w)] == before[static_cast<std::size_t>(w)]);
        if (reading.valid())
            imported.push_back(table[static_cast<std::size_t>(wingman)]);
    }
    // Last, as the check writes an exchange file of its own.
    for (const WingmanRecord& wingman : imported)
        checkImported(wingman);
    return 0;
}
