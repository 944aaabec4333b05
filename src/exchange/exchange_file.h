#pragma once
// "vnokwing.dat": the text file through which single wingmen move between pilots.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/interruption.h"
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
// The most characters of a name line that the listing keeps: the whole of any line an entry may
// hold, however many rows it wraps over.
constexpr std::size_t LISTED_NAME_MAX = EXCHANGE_LINE_MAX;
// Readers that take the file as text stop at this byte as at the end of the file.
constexpr char TEXT_END = 26;

// Creates the exchange file empty when there is none; one that is there is never opened. A probe:
// returns 0, or the system's error number when the file is missing and cannot be made (as in a
// game folder that may only be read), which the exchange screens then tell the player.
int ensureExchangeFile(const GameFolder& folder);

// What keeps wingmen from being exchanged through the file at all.
enum class ExchangeFileRefusal { none, notRegularFile, cannotCreate };

// Whether the exchange file can be used, and for a file that cannot be created, the system's
// error number. A pipe or device is refused, since it would hold the editor or feed it without
// end. A folder, or a file that cannot be examined, counts as usable: using it is then the
// failure stop.
struct ExchangeAccess {
    ExchangeFileRefusal refusal = ExchangeFileRefusal::none;
    int error = 0;
};

// Looks at the exchange file, and makes it when it is missing.
ExchangeAccess exchangeAccess(const GameFolder& folder);

// What keeps a wingman from being exported; `none` for one that can be.
enum class ExportRefusal { none, medalOutOfRange, lineEndInName, unknownRank, unknownFace, notRegularFile, locked };

// Whether the wingman can be read back from the file: every medal count has a character (0 to
// EXCHANGE_MEDAL_MAX), the name holds no carriage return, line feed or TEXT_END, and the rank and
// face are labels of their tables.
ExportRefusal exportRefusal(const WingmanRecord& wingman);

// Appends wingman (0 to 3) as one whole entry at the end of the file, after a line end when a hand
// edit left the last line without one. A run of end-of-file marks (TEXT_END) that ends the file
// gives way to the entry, which then ends the file; marks with other bytes after them stay. Without
// opening the file, returns the fault of a wingman that does not fit it; a file that is not a
// regular one is not written either. Copies of the editor exporting at the same time take turns:
// each looks at the file's end and writes under an exclusive lock, waiting for it no longer than
// LOCK_PATIENCE (`locked` then).
ExportRefusal appendWingman(const GameFolder& folder, const WingmanTable& wingmen, int wingman,
                            InterruptSource& interrupts);

// An entry as the import list shows it: the byte where it begins, and its name line as listed.
struct ListedEntry {
    long place = 0;
    std::string name;
    bool operator==(const ListedEntry&) const = default;
};

// One page of the import list.
struct ExchangePage {
    std::vector<ListedEntry> entries;
    // Where the entry after the page begins, when the file holds one.
    std::optional<long> next;
    bool operator==(const ExchangePage&) const = default;
};

// The entries that begin at `from` (0, or a page's `next`), at most count of them, in file order,
// their names cut to LISTED_NAME_MAX characters; an entry cut short still gives its name. Only
// these entries are read, and whether a further one follows: a page costs the same whatever the
// file's size. Waits for a writer's lock no longer than LOCK_PATIENCE, then reads without it. A
// file that is not a regular one gives an empty page.
ExchangePage readExchangePage(const GameFolder& folder, long from, std::size_t count, InterruptSource& interrupts);

// What keeps an entry from being imported; `none` for one that can be.
enum class EntryRefusal {
    none,
    missing,
    cutShort,
    unknownRank,
    unreadableMedal,
    unknownFace,
    lineTooLong,
    notRegularFile,
    changed
};

// The outcome of reading one entry; for an unreadable medal line, which medal (0 to 7) it is.
struct EntryReading {
    EntryRefusal refusal = EntryRefusal::none;
    std::size_t medal = 0;
    bool valid() const { return refusal == EntryRefusal::none; }
    bool operator==(const EntryReading&) const = default;
};

// Overwrites wingman (0 to 3) of the table with the listed entry, when that entry still begins at
// its place with the name the list showed (otherwise it is `missing` when the file now ends before
// the place, and `changed`), is whole, has no line longer than EXCHANGE_LINE_MAX, and its rank,
// face and medal lines can be stored; otherwise the table is left alone and the reading says why.
// A name longer than WINGMAN_NAME_MAX keeps its first characters.
EntryReading readWingman(const GameFolder& folder, const ListedEntry& entry, WingmanTable& wingmen, int wingman,
                         InterruptSource& interrupts);

}  // namespace varnok
