#include "exchange/exchange_file.h"

#include <algorithm>
#include <cerrno>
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

std::string readWholeFile(const GameFolder& folder) {
    CheckedFile file = openCheckedFile(exchangePath(folder), O_RDONLY);
    std::string bytes = readAll(file);
    closeFile(file);
    return bytes;
}

// The file's lines without their ends. A line ends with CR LF, or with a bare LF in a file edited
// by hand; text after the last line end is one more line.
std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        std::string line = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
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

// The count a medal line stands for, or none when the line holds no medal character.
std::optional<std::int16_t> medalCount(const std::string& line) {
    if (line.empty())
        return std::nullopt;
    int code = static_cast<unsigned char>(line.front());
    if (code < MEDAL_CHARACTER_ZERO)
        return std::nullopt;
    return static_cast<std::int16_t>(code - MEDAL_CHARACTER_ZERO);
}

std::string labelLine(const std::string& line) { return line.substr(0, LABEL_LINE_MAX); }

// Checks the eleven lines of one entry in file order and, when they are all good, fills wingman.
EntryReading decodeEntry(const std::vector<std::string>& lines, std::size_t first, WingmanRecord& wingman) {
    if (lines.size() - first < static_cast<std::size_t>(EXCHANGE_ENTRY_LINES))
        return {EntryFault::cutShort};
    WingmanRecord read;
    storeName(read.name, lines[first], WINGMAN_NAME_MAX);
    read.rank = labelLine(lines[first + 1]);
    if (!encodeLabel(RANK_TABLE, read.rank))
        return {EntryFault::unknownRank};
    for (std::size_t i = 0; i < MEDAL_COUNT; ++i) {
        std::optional<std::int16_t> count = medalCount(lines[first + 2 + i]);
        if (!count)
            return {EntryFault::unreadableMedal, i};
        read.medals[i] = *count;
    }
    read.face = labelLine(lines[first + 2 + MEDAL_COUNT]);
    if (!encodeLabel(FACE_TABLE, read.face))
        return {EntryFault::unknownFace};
    wingman = read;
    return {};
}

} // namespace

void ensureExchangeFile(const GameFolder& folder) {
    const std::string path = exchangePath(folder).string();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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

ExportFault exportFault(const WingmanRecord& wingman) {
    const bool medalsFit = std::all_of(wingman.medals.begin(), wingman.medals.end(),
                                       [](std::int16_t count) { return count >= 0 && count <= EXCHANGE_MEDAL_MAX; });
    if (!medalsFit)
        return ExportFault::medalOutOfRange;
    if (nameText(wingman.name).find_first_of("\r\n") != std::string::npos)
        return ExportFault::lineEndInName;
    return ExportFault::none;
}

ExportFault appendWingman(const GameFolder& folder, const WingmanTable& wingmen, int wingman) {
    const WingmanRecord& record = wingmen.at(static_cast<std::size_t>(wingman));
    if (ExportFault fault = exportFault(record); fault != ExportFault::none)
        return fault;
    const std::string entry = entryText(record);
    // No O_CREAT: the main loop has made sure of the file, and one gone since then is a failure.
    CheckedFile file = openCheckedFile(exchangePath(folder), O_WRONLY | O_APPEND);
    appendWhole(file, entry);
    closeFile(file);
    return ExportFault::none;
}

std::vector<std::string> listExchangeEntries(const GameFolder& folder) {
    const std::vector<std::string> lines = splitLines(readWholeFile(folder));
    std::vector<std::string> names;
    for (std::size_t first = 0; first < lines.size(); first += EXCHANGE_ENTRY_LINES)
        names.push_back(lines[first]);
    return names;
}

EntryReading readWingman(const GameFolder& folder, int entry, WingmanTable& wingmen, int wingman) {
    const std::vector<std::string> lines = splitLines(readWholeFile(folder));
    if (entry < 1)
        return {EntryFault::missing};
    const std::size_t first = static_cast<std::size_t>(entry - 1) * EXCHANGE_ENTRY_LINES;
    if (first >= lines.size())
        return {EntryFault::missing};
    return decodeEntry(lines, first, wingmen.at(static_cast<std::size_t>(wingman)));
}

} // namespace varnok
