#include "exchange/exchange_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/failure.h"
#include "base/checked_file.h"
#include "roster/code_tables.h"

namespace varnok {

namespace {

constexpr std::string_view LINE_END = "\r\n";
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
// line.
struct LineReader {
    const CheckedFile& file;
    std::vector<std::uint8_t> chunk = std::vector<std::uint8_t>(READ_CHUNK);
    long position = 0;
    std::size_t at = 0;
    std::size_t filled = 0;
};

bool refill(LineReader& reader) {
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

// How many lines are left from the reader's position, counted a chunk at a time without taking
// any of them apart.
std::size_t linesLeft(LineReader& reader) {
    std::size_t lines = 0;
    bool lastLineOpen = false;
    while (reader.at < reader.filled || refill(reader)) {
        const auto* begin = reader.chunk.data() + reader.at;
        const auto* end = reader.chunk.data() + reader.filled;
        lines += static_cast<std::size_t>(std::count(begin, end, std::uint8_t{'\n'}));
        lastLineOpen = *(end - 1) != '\n';
        reader.at = reader.filled;
    }
    return lines + (lastLineOpen ? 1 : 0);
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

// What must come before a new entry so that it starts on a line of its own: nothing after a line
// end, the missing line feed after a carriage return, a whole line end after any other character.
// None after TEXT_END: an entry behind it would be out of sight of the readers that stop there.
std::optional<std::string_view> lineEndBefore(const CheckedFile& file) {
    const long size = fileSize(file);
    if (size == 0)
        return "";
    std::array<std::uint8_t, 1> last{};
    readAt(file, size - 1, last);
    if (last[0] == TEXT_END)
        return std::nullopt;
    if (last[0] == '\n')
        return "";
    return last[0] == '\r' ? LINE_END.substr(1) : LINE_END;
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

// Reads the eleven lines of the entry at the reader's position, all of them, so that a line too
// long anywhere in the entry is seen before anything else is judged.
EntryFault readEntryLines(LineReader& reader, std::array<std::string, EXCHANGE_ENTRY_LINES>& lines) {
    bool tooLong = false;
    for (std::string& text : lines) {
        std::optional<Line> line = nextLine(reader, LABEL_LINE_MAX);
        if (!line)
            return &text == &lines.front() ? EntryFault::missing : EntryFault::cutShort;
        tooLong = tooLong || line->length > EXCHANGE_LINE_MAX;
        text = std::move(line->kept);
    }
    return tooLong ? EntryFault::lineTooLong : EntryFault::none;
}

// Checks the eleven lines of one entry in file order and, when they are all good, fills wingman.
EntryReading decodeEntry(const std::array<std::string, EXCHANGE_ENTRY_LINES>& lines, WingmanRecord& wingman) {
    WingmanRecord read;
    storeName(read.name, lines[0], WINGMAN_NAME_MAX);
    read.rank = lines[1];
    if (!encodeLabel(RANK_TABLE, read.rank))
        return {EntryFault::unknownRank};
    for (std::size_t i = 0; i < MEDAL_COUNT; ++i) {
        std::optional<std::int16_t> count = medalCount(lines[2 + i]);
        if (!count)
            return {EntryFault::unreadableMedal, i};
        read.medals[i] = *count;
    }
    read.face = lines[2 + MEDAL_COUNT];
    if (!encodeLabel(FACE_TABLE, read.face))
        return {EntryFault::unknownFace};
    wingman = read;
    return {};
}

} // namespace

void ensureExchangeFile(const GameFolder& folder) {
    const std::string path = exchangePath(folder).string();
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Only a file that is not there is created: one that exists but cannot be read keeps its entries.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            return;
        if (fd < 0)
            failWithErrno("create", path);
    }
    if (::close(fd) != 0)
        failWithErrno("close", path);
}

bool exchangeFileIsRegular(const GameFolder& folder) {
    struct stat status {};
    if (::stat(exchangePath(folder).c_str(), &status) != 0)
        return true;
    return S_ISREG(status.st_mode) || S_ISDIR(status.st_mode);
}

ExportFault exportFault(const WingmanRecord& wingman) {
    const bool medalsFit = std::all_of(wingman.medals.begin(), wingman.medals.end(),
                                       [](std::int16_t count) { return count >= 0 && count <= EXCHANGE_MEDAL_MAX; });
    if (!medalsFit)
        return ExportFault::medalOutOfRange;
    if (nameText(wingman.name).find_first_of(std::string{'\r', '\n', TEXT_END}) != std::string::npos)
        return ExportFault::lineEndInName;
    if (!encodeLabel(RANK_TABLE, wingman.rank))
        return ExportFault::unknownRank;
    if (!encodeLabel(FACE_TABLE, wingman.face))
        return ExportFault::unknownFace;
    return ExportFault::none;
}

ExportFault appendWingman(const GameFolder& folder, const WingmanTable& wingmen, int wingman) {
    const WingmanRecord& record = wingmen.at(static_cast<std::size_t>(wingman));
    if (ExportFault fault = exportFault(record); fault != ExportFault::none)
        return fault;
    // No O_CREAT: the main loop has made sure of the file, and one gone since then is a failure.
    // Read access too, where the file grants it, to see how the last line ends; a file that may
    // only be written is appended to as it always was.
    const bool readable = ::access(exchangePath(folder).c_str(), R_OK) == 0;
    std::optional<CheckedFile> file = openRegularFile(exchangePath(folder), (readable ? O_RDWR : O_WRONLY) | O_APPEND);
    if (!file)
        return ExportFault::notRegularFile;
    const std::optional<std::string_view> lineEnd = readable ? lineEndBefore(*file) : "";
    if (!lineEnd)
        return ExportFault::endsWithTextEnd;
    appendWhole(*file, std::string(*lineEnd) + entryText(record));
    closeFile(*file);
    return ExportFault::none;
}

ExchangeListing listExchangeNames(const GameFolder& folder, std::size_t first, std::size_t count) {
    std::optional<CheckedFile> file = openRegularFile(exchangePath(folder), O_RDONLY);
    ExchangeListing listing;
    if (!file)
        return listing;
    // One past the last entry listed; a count beyond the largest size lists to the end.
    const std::size_t end = count > SIZE_MAX - first ? SIZE_MAX : first + count;
    LineReader reader{*file};
    while (listing.entries < end) {
        if (listing.entries < first) {
            if (!skipLines(reader, 1))
                break;
        } else {
            std::optional<Line> name = nextLine(reader, LISTED_NAME_MAX);
            if (!name)
                break;
            listing.names.push_back(std::move(name->kept));
        }
        ++listing.entries;
        if (!skipLines(reader, EXCHANGE_ENTRY_LINES - 1)) {
            closeFile(*file);
            return listing;
        }
    }
    // The reader stands at the start of an entry: whatever lines are left make up the entries after it.
    listing.entries += (linesLeft(reader) + EXCHANGE_ENTRY_LINES - 1) / EXCHANGE_ENTRY_LINES;
    closeFile(*file);
    return listing;
}

EntryReading readWingman(const GameFolder& folder, int entry, WingmanTable& wingmen, int wingman) {
    std::optional<CheckedFile> file = openRegularFile(exchangePath(folder), O_RDONLY);
    if (!file)
        return {EntryFault::notRegularFile};
    if (entry < 1)
        return {EntryFault::missing};
    LineReader reader{*file};
    const std::size_t before = static_cast<std::size_t>(entry - 1) * EXCHANGE_ENTRY_LINES;
    std::array<std::string, EXCHANGE_ENTRY_LINES> lines;
    const EntryFault fault = skipLines(reader, before) ? readEntryLines(reader, lines) : EntryFault::missing;
    closeFile(*file);
    if (fault != EntryFault::none)
        return {fault};
    return decodeEntry(lines, wingmen.at(static_cast<std::size_t>(wingman)));
}

} // namespace varnok
