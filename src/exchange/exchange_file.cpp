#include "exchange/exchange_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <optional>

#include "base/checked_file.h"
#include "base/cp437.h"
#include "base/file_probes.h"
#include "roster/code_tables.h"

namespace varnok {

namespace {

// A rank or face line is taken at most this long, as any text answer.
constexpr std::size_t LABEL_LINE_MAX = 255;
// How much of the file is read at a time.
constexpr std::size_t READ_CHUNK = 16384;

// One line of the file: its first characters, and how long it was, both without the line end.
struct Line {
    std::string kept;
    std::size_t length = 0;
};

// Hands out a file's lines one after another, a chunk of the file in memory at a time. A line ends
// with CR LF, or with a bare LF in a file edited by hand; text after the last line end is one more
// line. The player may stop it between two chunks.
struct LineReader {
    const CheckedFile& file;
    PacedInterrupts interrupts;
    // Where in the file the chunk begins.
    long position = 0;
    std::vector<std::uint8_t> chunk = std::vector<std::uint8_t>(READ_CHUNK);
    std::size_t at = 0;
    std::size_t filled = 0;
};

// The byte of the file the reader takes next.
long place(const LineReader& reader) { return reader.position + static_cast<long>(reader.at); }

bool refill(LineReader& reader) {
    checkInterrupt(reader.interrupts);
    reader.position += static_cast<long>(reader.filled);
    reader.filled = readUpTo(reader.file, reader.position, reader.chunk);
    reader.at = 0;
    return reader.filled > 0;
}

// The next line with no more than its first `keep` characters kept; none at the end of the file.
std::optional<Line> nextLine(LineReader& reader, std::size_t keep) {
    if (reader.at == reader.filled && !refill(reader))
        return std::nullopt;
    Line line;
    bool endsWithReturn = false;
    for (;;) {
        if (reader.at == reader.filled && !refill(reader))
            break;
        const auto* begin = reader.chunk.data() + reader.at;
        const auto* end = reader.chunk.data() + reader.filled;
        const auto* feed = std::find(begin, end, std::uint8_t{'\n'});
        const std::size_t taken = static_cast<std::size_t>(feed - begin);
        if (taken > 0) {
            // One character more than asked for, in case it is the carriage return of the line end.
            const std::size_t room = keep + 1 > line.kept.size() ? keep + 1 - line.kept.size() : 0;
            line.kept.append(reinterpret_cast<const char*>(begin), std::min(taken, room));
            line.length += taken;
            endsWithReturn = *(feed - 1) == '\r';
        }
        reader.at += taken;
        if (feed != end) {
            ++reader.at;
            break;
        }
    }
    if (endsWithReturn) {
        --line.length;
        if (line.kept.size() > line.length)
            line.kept.pop_back();
    }
    if (line.kept.size() > keep)
        line.kept.resize(keep);
    return line;
}

// Passes over `count` lines, looking at nothing but their line feeds; returns false when the file
// ends first.
bool skipLines(LineReader& reader, std::size_t count) {
    bool lineStarted = false;
    while (count > 0) {
        if (reader.at == reader.filled && !refill(reader))
            return lineStarted && count == 1;
        const auto* begin = reader.chunk.data() + reader.at;
        const auto* end = reader.chunk.data() + reader.filled;
        const auto* feed = std::find(begin, end, std::uint8_t{'\n'});
        lineStarted = feed == end;
        reader.at = static_cast<std::size_t>(feed - reader.chunk.data()) + (lineStarted ? 0 : 1);
        if (!lineStarted)
            --count;
    }
    return true;
}

char medalCharacter(std::int16_t count) { return static_cast<char>(MEDAL_CHARACTER_ZERO + count); }

std::string entryText(const WingmanRecord& wingman) {
    std::string text;
    auto addLine = [&](std::string_view line) {
        text += line;
        text += LINE_END;
    };
    addLine(nameText(wingman.name));
    addLine(wingman.rank);
    for (std::int16_t count : wingman.medals)
        addLine(std::string(1, medalCharacter(count)));
    addLine(wingman.face);
    return text;
}

// Where a new entry goes and what must come before it so that it starts on a line of its own:
// nothing after a line end, the missing line feed after a carriage return, a whole line end after
// any other character. A run of end-of-file marks that ends the file is written over from its
// first mark, since readers that stop at that mark would never see an entry behind it.
struct EntrySpot {
    long at = 0;
    std::string_view lineEnd;
};

std::string_view lineEndAfter(std::uint8_t last) {
    if (last == '\n')
        return "";
    return last == '\r' ? LINE_END.substr(1) : LINE_END;
}

// How much of the file's end is read at a time while looking for where its marks begin.
constexpr std::size_t TAIL_CHUNK = 256;

EntrySpot entrySpot(const CheckedFile& file) {
    std::array<std::uint8_t, TAIL_CHUNK> chunk{};
    long end = fileSize(file);
    while (end > 0) {
        const long from = std::max(0L, end - static_cast<long>(chunk.size()));
        const std::span<std::uint8_t> tail(chunk.data(), static_cast<std::size_t>(end - from));
        readAt(file, from, tail);
        const auto last = std::find_if(tail.rbegin(), tail.rend(), [](std::uint8_t b) { return b != TEXT_END; });
        end -= last - tail.rbegin();
        if (last != tail.rend())
            return EntrySpot{end, lineEndAfter(*last)};
    }
    return EntrySpot{0, ""};
}

// Opens the exchange file for reading, or gives nothing when it is no regular file, and takes a
// shared lock so that no export is half written while it is read. A writer that keeps its lock
// longer than LOCK_PATIENCE is not waited for: what is read then is only shown, and an import
// looks at its entry again.
std::optional<CheckedFile> openForReading(const GameFolder& folder, InterruptSource& interrupts) {
    std::optional<CheckedFile> file = openRegularFile(exchangePath(folder), O_RDONLY);
    if (file)
        tryLockFile(*file, FileLock::shared, interrupts);
    return file;
}

// The count a medal line stands for, or none when the line holds no medal character.
std::optional<std::int16_t> medalCount(const std::string& line) {
    if (line.empty())
        return std::nullopt;
    int code = static_cast<unsigned char>(line.front());
    if (code < MEDAL_CHARACTER_ZERO)
        return std::nullopt;
    return static_cast<std::int16_t>(code - MEDAL_CHARACTER_ZERO);
}

// The eleven lines of the entry at the reader's position, as many as the file holds, and whether
// any of them is longer than EXCHANGE_LINE_MAX. All of them are read, so that a line too long
// anywhere in the entry is seen before anything else is judged.
struct EntryLines {
    std::array<std::string, EXCHANGE_ENTRY_LINES> lines;
    std::size_t count = 0;
    bool tooLong = false;
};

EntryLines readEntryLines(LineReader& reader) {
    EntryLines entry;
    for (std::string& text : entry.lines) {
        // The name line as much as the list showed of it, to be matched against that.
        const std::size_t keep = entry.count == 0 ? LISTED_NAME_MAX : LABEL_LINE_MAX;
        std::optional<Line> line = nextLine(reader, keep);
        if (!line)
            break;
        ++entry.count;
        entry.tooLong = entry.tooLong || line->length > EXCHANGE_LINE_MAX;
        text = std::move(line->kept);
    }
    return entry;
}

// What keeps the entry read for a listed one from being taken, before its lines are decoded.
EntryRefusal listedEntryFault(const EntryLines& read, const ListedEntry& listed) {
    if (read.count == 0)
        return EntryRefusal::missing;
    if (read.lines[0] != listed.name)
        return EntryRefusal::changed;
    if (read.count < EXCHANGE_ENTRY_LINES)
        return EntryRefusal::cutShort;
    return read.tooLong ? EntryRefusal::lineTooLong : EntryRefusal::none;
}

// Checks the eleven lines of one entry in file order and, when they are all good, fills wingman.
EntryReading decodeEntry(const std::array<std::string, EXCHANGE_ENTRY_LINES>& lines, WingmanRecord& wingman) {
    WingmanRecord read;
    storeName(read.name, lines[0], WINGMAN_NAME_MAX);
    read.rank = lines[1];
    if (!encodeLabel(RANK_TABLE, read.rank))
        return {EntryRefusal::unknownRank};
    for (std::size_t i = 0; i < MEDAL_COUNT; ++i) {
        std::optional<std::int16_t> count = medalCount(lines[2 + i]);
        if (!count)
            return {EntryRefusal::unreadableMedal, i};
        read.medals[i] = *count;
    }
    read.face = lines[2 + MEDAL_COUNT];
    if (!encodeLabel(FACE_TABLE, read.face))
        return {EntryRefusal::unknownFace};
    wingman = read;
    return {};
}

}  // namespace

int ensureExchangeFile(const GameFolder& folder) {
    const int error = createNewFile(exchangePath(folder));
    return error == EEXIST ? 0 : error;
}

ExchangeAccess exchangeAccess(const GameFolder& folder) {
    switch (fileKindAt(exchangePath(folder))) {
    case FileKind::other: return {ExchangeFileRefusal::notRegularFile};
    case FileKind::missing:
        if (const int error = ensureExchangeFile(folder); error != 0)
            return {ExchangeFileRefusal::cannotCreate, error};
        return {};
    default: return {};
    }
}

ExportRefusal exportRefusal(const WingmanRecord& wingman) {
    const bool medalsFit = std::all_of(wingman.medals.begin(), wingman.medals.end(),
                                       [](std::int16_t count) { return count >= 0 && count <= EXCHANGE_MEDAL_MAX; });
    if (!medalsFit)
        return ExportRefusal::medalOutOfRange;
    if (nameText(wingman.name).find_first_of(std::string{'\r', '\n', TEXT_END}) != std::string::npos)
        return ExportRefusal::lineEndInName;
    if (!encodeLabel(RANK_TABLE, wingman.rank))
        return ExportRefusal::unknownRank;
    if (!encodeLabel(FACE_TABLE, wingman.face))
        return ExportRefusal::unknownFace;
    return ExportRefusal::none;
}

ExportRefusal appendWingman(const GameFolder& folder, const WingmanTable& wingmen, int wingman,
                            InterruptSource& interrupts) {
    const WingmanRecord& record = wingmen.at(static_cast<std::size_t>(wingman));
    if (ExportRefusal fault = exportRefusal(record); fault != ExportRefusal::none)
        return fault;
    // No O_CREAT: the main loop has made sure of the file, and one gone since then is a failure.
    // Read access too, where the file grants it, to see how the file ends; a file that may only be
    // written is appended to as it always was.
    const bool readable = mayRead(exchangePath(folder));
    std::optional<CheckedFile> file = openRegularFile(exchangePath(folder), (readable ? O_RDWR : O_WRONLY) | O_APPEND);
    if (!file)
        return ExportRefusal::notRegularFile;
    // The end is looked at and written in one locked step: another copy's entry written between
    // the two would otherwise be taken for a last line without its line end.
    if (!tryLockFile(*file, FileLock::exclusive, interrupts))
        return ExportRefusal::locked;
    const EntrySpot spot = readable ? entrySpot(*file) : EntrySpot{};
    const std::string text = std::string(spot.lineEnd) + entryText(record);
    if (readable && spot.at < fileSize(*file)) {
        // A write through an O_APPEND descriptor goes to the end whatever its position: the marks
        // are written over through a second one, still under the first one's lock.
        CheckedFile overMark = reopenFile(*file, O_RDWR);
        replaceTailWhole(overMark, spot.at, text);
        closeFile(overMark);
    } else {
        appendWhole(*file, text);
    }
    closeFile(*file);
    return ExportRefusal::none;
}

ExchangePage readExchangePage(const GameFolder& folder, long from, std::size_t count, InterruptSource& interrupts) {
    ExchangePage page;
    std::optional<CheckedFile> file = openForReading(folder, interrupts);
    if (!file)
        return page;
    LineReader reader{*file, {interrupts}, from};
    bool goesOn = true;
    while (goesOn && page.entries.size() < count) {
        const long at = place(reader);
        std::optional<Line> name = nextLine(reader, LISTED_NAME_MAX);
        if (!name)
            break;
        page.entries.push_back({at, std::move(name->kept)});
        goesOn = skipLines(reader, EXCHANGE_ENTRY_LINES - 1);
    }
    // One more entry follows when the file goes on after the page's last entry, which is whole.
    if (goesOn && page.entries.size() == count && (reader.at < reader.filled || refill(reader)))
        page.next = place(reader);
    closeFile(*file);
    return page;
}

EntryReading readWingman(const GameFolder& folder, const ListedEntry& entry, WingmanTable& wingmen, int wingman,
                         InterruptSource& interrupts) {
    std::optional<CheckedFile> file = openForReading(folder, interrupts);
    if (!file)
        return {EntryRefusal::notRegularFile};
    LineReader reader{*file, {interrupts}, entry.place};
    const EntryLines read = readEntryLines(reader);
    closeFile(*file);
    if (const EntryRefusal fault = listedEntryFault(read, entry); fault != EntryRefusal::none)
        return {fault};
    return decodeEntry(read.lines, wingmen.at(static_cast<std::size_t>(wingman)));
}

}  // namespace varnok
