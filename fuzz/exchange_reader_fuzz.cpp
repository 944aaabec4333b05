// libFuzzer target for the exchange file's reader: any bytes as "vnokwing.dat" are listed, and the
// first entries read into a wingman table, without a failure stop and without an imported wingman
// that the roster could not store or the file could not take back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exchange/exchange_file.h"
#include "roster/code_tables.h"

using namespace varnok;

namespace {

// How many entries of each input are read in full.
constexpr int ENTRIES_READ = 4;
// The largest first entry and count of the windows listed from each input.
constexpr std::size_t WINDOW_MAX = 3;

void require(bool holds) {
    if (!holds)
        std::abort();
}

// One folder for the whole run: every input replaces the exchange file in it.
const GameFolder& fuzzFolder() {
    static const GameFolder folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "exchange-fuzz-XXXXXX").string();
        require(::mkdtemp(pattern.data()) != nullptr);
        return GameFolder{pattern};
    }();
    return folder;
}

void writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    require(out.good());
}

// The file's lines as the reader should see them: split at LF, one CR before it dropped, text after
// the last LF one more line.
std::vector<std::string> expectedLines(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != '\n') {
            line += static_cast<char>(data[i]);
            continue;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        line.clear();
    }
    if (!line.empty()) {
        if (line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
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
    const ExportFault fault = appendWingman(folder, table, 1);
    require(fault == ExportFault::none || fault == ExportFault::lineEndInName);
    if (fault != ExportFault::none)
        return;
    WingmanTable back{};
    require(readWingman(folder, 1, back, 2).valid());
    require(back[2] == wingman);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const GameFolder& folder = fuzzFolder();
    writeFile(exchangePath(folder), data, size);

    const std::vector<std::string> lines = expectedLines(data, size);
    const ExchangeListing all = listExchangeNames(folder, 0, SIZE_MAX);
    const std::vector<std::string>& names = all.names;
    require(names.size() == (lines.size() + EXCHANGE_ENTRY_LINES - 1) / EXCHANGE_ENTRY_LINES);
    require(all.entries == names.size());
    for (std::size_t k = 0; k < names.size(); ++k)
        require(names[k] == lines[k * EXCHANGE_ENTRY_LINES].substr(0, LISTED_NAME_MAX));
    // Every window onto the entries is that part of the whole list, and counts all of them.
    for (std::size_t first = 0; first <= WINDOW_MAX; ++first) {
        for (std::size_t count = 0; count <= WINDOW_MAX; ++count) {
            const ExchangeListing window = listExchangeNames(folder, first, count);
            require(window.entries == names.size());
            const std::size_t from = std::min(first, names.size());
            const std::size_t to = std::min(first + count, names.size());
            require(window.names == std::vector<std::string>(names.begin() + static_cast<long>(from),
                                                             names.begin() + static_cast<long>(to)));
        }
    }

    std::vector<WingmanRecord> imported;
    for (int entry = 0; entry <= ENTRIES_READ + 1; ++entry) {
        WingmanTable table = {sentinel('a'), sentinel('b'), sentinel('c'), sentinel('d')};
        const WingmanTable before = table;
        const int wingman = entry % 4;
        const EntryReading reading = readWingman(folder, entry, table, wingman);
        const bool listed = entry >= 1 && static_cast<std::size_t>(entry) <= names.size();
        require(listed || reading.fault == EntryFault::missing);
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
