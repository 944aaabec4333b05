#pragma once
// The text of an exchange-file entry as the tests write it, and the exchange file's operations as
// the tests use them: with no player to interrupt them, and entries picked by their numbers.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/interruption.h"
#include "exchange/exchange_file.h"

// An entry's lines, each ended as given.
inline std::string entry(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

// Every entry of the exchange file as the import list shows it, turning its pages (of three
// entries, so that the tests' small files have several).
inline std::vector<varnok::ListedEntry> listedEntries(const varnok::GameFolder& folder) {
    varnok::NoInterrupts none;
    std::vector<varnok::ListedEntry> entries;
    for (std::optional<long> from = 0; from;) {
        varnok::ExchangePage page = varnok::readExchangePage(folder, *from, 3, none);
        entries.insert(entries.end(), page.entries.begin(), page.entries.end());
        from = page.next;
    }
    return entries;
}

// The name line of every entry of the exchange file.
inline std::vector<std::string> listExchangeEntries(const varnok::GameFolder& folder) {
    std::vector<std::string> names;
    for (const varnok::ListedEntry& listed : listedEntries(folder))
        names.push_back(listed.name);
    return names;
}

// Imports entry `number` (1 for the first) as a player picking it from the list would; `missing`
// when the list holds no such entry.
inline varnok::EntryReading readWingman(const varnok::GameFolder& folder, int number, varnok::WingmanTable& wingmen,
                                        int wingman) {
    const std::vector<varnok::ListedEntry> entries = listedEntries(folder);
    if (number < 1 || static_cast<std::size_t>(number) > entries.size())
        return {varnok::EntryRefusal::missing};
    varnok::NoInterrupts none;
    return varnok::readWingman(folder, entries[static_cast<std::size_t>(number - 1)], wingmen, wingman, none);
}

// Exports wingman (0 to 3) with no player to interrupt it.
inline varnok::ExportRefusal appendWingman(const varnok::GameFolder& folder, const varnok::WingmanTable& wingmen,
                                           int wingman) {
    varnok::NoInterrupts none;
    return varnok::appendWingman(folder, wingmen, wingman, none);
}
