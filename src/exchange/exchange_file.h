#pragma once
// "vnokwing.dat": the text file through which single wingmen move between pilots.
#include <cstddef>
#include <string>
#include <vector>

#include "roster/game_folder.h"
#include "roster/records.h"

namespace varnok {

// Every entry is eleven lines: name, rank label, the eight medal characters, face label.
constexpr int EXCHANGE_ENTRY_LINES = 11;
// A medal count c is written as the character with code MEDAL_CHARACTER_ZERO + c ('@' for none).
constexpr int MEDAL_CHARACTER_ZERO = '@';
// The highest count that still has a character of its own (code 255).
constexpr int EXCHANGE_MEDAL_MAX = 255 - MEDAL_CHARACTER_ZERO;

// Creates the exchange file empty when there is none; an existing file is never read or changed.
void ensureExchangeFile(const GameFolder& folder);

// What keeps a wingman from being exported; `none` for one that can be.
enum class ExportFault { none, medalOutOfRange, lineEndInName };

// Whether the wingman fits the file: every medal count has a character (0 to EXCHANGE_MEDAL_MAX),
// and the name holds no carriage return or line feed, which would split its entry.
ExportFault exportFault(const WingmanRecord& wingman);

// Appends wingman (0 to 3) as one whole entry at the end of the file. Without opening the file,
// returns the fault of a wingman that does not fit it.
ExportFault appendWingman(const GameFolder& folder, const WingmanTable& wingmen, int wingman);

// The name line of every entry in file order, in full; an entry cut short still gives its name.
std::vector<std::string> listExchangeEntries(const GameFolder& folder);

// What keeps an entry from being imported; `none` for one that can be.
enum class EntryFault { none, missing, cutShort, unknownRank, unreadableMedal, unknownFace };

// The outcome of reading one entry; for an unreadable medal line, which medal (0 to 7) it is.
struct EntryReading {
    EntryFault fault = EntryFault::none;
    std::size_t medal = 0;
    bool valid() const { return fault == EntryFault::none; }
    bool operator==(const EntryReading&) const = default;
};

// Overwrites wingman (0 to 3) of the table with entry (1 or more) of the file, when that entry is
// whole and its rank, face and medal lines can be stored; otherwise the table is left alone and
// the reading says why. A name longer than WINGMAN_NAME_MAX keeps its first characters.
EntryReading readWingman(const GameFolder& folder, int entry, WingmanTable& wingmen, int wingman);

} // namespace varnok
