#pragma once
// "vnokwing.dat": the text file through which single wingmen move between pilots.
#include <cstddef>
#include <string>
#include <vector>

#include "roster/game_folder.h"
#include "roster/records.h"
#include "roster/roster_layout.h"

namespace varnok {

// Every entry is eleven lines: name, rank label, the eight medal characters, face label.
constexpr int EXCHANGE_ENTRY_LINES = 11;
// A medal count c is written as the character with code MEDAL_CHARACTER_ZERO + c ('@' for none).
constexpr int MEDAL_CHARACTER_ZERO = '@';
// The highest count that still has a character of its own (code 255).
constexpr int EXCHANGE_MEDAL_MAX = BYTE_MAX - MEDAL_CHARACTER_ZERO;
// The longest line, without its line end, that an imported entry may hold. Longer lines are
// passed over a buffer at a time, so no file, however large, is ever held in memory.
constexpr std::size_t EXCHANGE_LINE_MAX = 4096;
// The most characters of a name line that the listing keeps: what fits on a row after "A. ".
constexpr std::size_t LISTED_NAME_MAX = 76;
// Readers that take the file as text stop at this byte as at the end of the file.
constexpr char TEXT_END = 26;

// Creates the exchange file empty when there is none; an existing file is never read or changed.
// Never waits: a pipe or a device of that name is left for the exchange screens to refuse.
void ensureExchangeFile(const GameFolder& folder);

// Whether the exchange file is a regular file; a pipe or device is not. A folder, a file that is
// not there, or one that cannot be examined counts as regular: using it is then the failure stop.
bool exchangeFileIsRegular(const GameFolder& folder);

// What keeps a wingman from being exported; `none` for one that can be.
enum class ExportFault {
    none,
    medalOutOfRange,
    lineEndInName,
    unknownRank,
    unknownFace,
    notRegularFile,
    endsWithTextEnd
};

// Whether the wingman can be read back from the file: every medal count has a character (0 to
// EXCHANGE_MEDAL_MAX), the name holds no carriage return, line feed or TEXT_END, and the rank and
// face are labels of their tables.
ExportFault exportFault(const WingmanRecord& wingman);

// Appends wingman (0 to 3) as one whole entry at the end of the file, after a line end when a hand
// edit left the last line without one. Without opening the file, returns the fault of a wingman
// that does not fit it; a file that is not a regular one, or one that ends with TEXT_END, is not
// written either.
ExportFault appendWingman(const GameFolder& folder, const WingmanTable& wingmen, int wingman);

// Some of the file's entries by their name lines, and how many entries the whole file holds.
struct ExchangeListing {
    std::vector<std::string> names;
    std::size_t entries = 0;
};

// The name lines of the entries first (0 for the first entry) onwards, at most count of them, in
// file order and cut to LISTED_NAME_MAX characters; an entry cut short still gives its name. The
// other entries are only counted, so that memory stays the same whatever the file's size. A file
// that is not a regular one lists nothing.
ExchangeListing listExchangeNames(const GameFolder& folder, std::size_t first, std::size_t count);

// What keeps an entry from being imported; `none` for one that can be.
enum class EntryFault {
    none,
    missing,
    cutShort,
    unknownRank,
    unreadableMedal,
    unknownFace,
    lineTooLong,
    notRegularFile
};

// The outcome of reading one entry; for an unreadable medal line, which medal (0 to 7) it is.
struct EntryReading {
    EntryFault fault = EntryFault::none;
    std::size_t medal = 0;
    bool valid() const { return fault == EntryFault::none; }
    bool operator==(const EntryReading&) const = default;
};

// Overwrites wingman (0 to 3) of the table with entry (1 or more) of the file, when that entry is
// whole, none of its lines is longer than EXCHANGE_LINE_MAX, and its rank, face and medal lines can
// be stored; otherwise the table is left alone and the reading says why. A name longer than
// WINGMAN_NAME_MAX keeps its first characters.
EntryReading readWingman(const GameFolder& folder, int entry, WingmanTable& wingmen, int wingman);

} // namespace varnok
