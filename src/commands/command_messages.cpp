#include "commands/command_messages.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <iterator>

#include "base/cp437.h"
#include "base/file_probes.h"
#include "base/shell_words.h"
#include "base/standard_streams.h"
#include "commands/command_line.h"
#include "roster/game_folder_search.h"

namespace varnok {

void writeLines(const std::vector<std::string>& cp437Lines, const Charset& charset) {
    std::string text;
    for (const std::string& line : cp437Lines)
        text += cp437ToCharset(charset, line) + "\n";
    writeStandardOutput(text);
}

std::string commandMessageLine(const RosterCommand& command, const std::string& message) {
    return messageLine(std::string(command.row->name) + ": " + message);
}

void tellNotice(const RosterCommand& command, const std::string& notice, const Charset& charset) {
    if (!notice.empty())
        std::cerr << commandMessageLine(command, withoutControlBytes(notice, charset)) << std::flush;
}

std::string failureMessage(const IoFailure& failure) {
    std::string text = failure.what();
    if (failure.code > 0) {
        const std::string reason = std::string(" (") + std::strerror(failure.code) + ")";
        if (const std::size_t at = text.find(reason); at != std::string::npos)
            text.replace(at, reason.size(), ": " + std::string(std::strerror(failure.code)));
    }
    return text;
}

namespace {

// The width a refusal keeps its lines within, where what it quotes allows, and the indent of the
// lines after its first.
constexpr std::size_t TERMINAL_COLUMNS = 80;
constexpr std::string_view DETAIL_INDENT = "  ";

std::size_t columnsOf(std::string_view text, const Charset& charset) {
    if (charset.name != "UTF-8")
        return text.size();
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The message after lead as the first line and the line after it: split after the last colon at
// which both fit the terminal, so that the reason goes on a line of its own; whole when it fits
// as it is, or when what it quotes is too long for any split to make it fit.
std::vector<std::string> fittedLines(const std::string& lead, const std::string& message, const Charset& charset) {
    if (columnsOf(lead + message, charset) <= TERMINAL_COLUMNS)
        return {message};
    for (std::size_t at = message.rfind(": "); at != std::string::npos && at > 0; at = message.rfind(": ", at - 1)) {
        const std::string head = message.substr(0, at + 1);
        const std::string tail = std::string(DETAIL_INDENT) + message.substr(at + 2);
        if (columnsOf(lead + head, charset) <= TERMINAL_COLUMNS && columnsOf(tail, charset) <= TERMINAL_COLUMNS)
            return {head, tail};
    }
    return {message};
}

}  // namespace

int endWith(const RosterCommand& command, int status, const std::string& why, const Charset& charset,
            const std::vector<std::string>& details) {
    const std::string lead = std::string(PROGRAM_NAME) + ": " + std::string(command.row->name) + ": ";
    const std::string message = withoutControlBytes(why, charset);
    std::string lines;
    for (const std::string& line :
         status == REFUSED_STATUS ? fittedLines(lead, message, charset) : std::vector<std::string>{message})
        lines += (lines.empty() ? lead : "") + line + "\n";
    for (const std::string& detail : details)
        lines += std::string(DETAIL_INDENT) + withoutControlBytes(detail, charset) + "\n";
    std::cerr << lines << std::flush;
    return command.row->troubleStatus.value_or(status);
}

int endWithRefusal(const RosterCommand& command, const CommandRefusal& refusal, const Charset& charset,
                   const std::function<std::string(const std::string&)>& shown) {
    std::vector<std::string> details;
    std::transform(refusal.details.begin(), refusal.details.end(), std::back_inserter(details), shown);
    return endWith(command, refusal.status, shown(refusal.what()), charset, details);
}

namespace {

// A game folder as the program's argument on a shell's command line: after --, when it begins with
// a dash that would make it an option (a relative HOME gives such folders).
std::string folderArgument(const std::string& folder, const Charset& charset) {
    return (folder.starts_with('-') ? "-- " : "") + shellQuoted(folder, charset);
}

// Why the roster will not open, with the chmod that opens it quoted so that pasting it names that
// very roster.
std::string refusalText(const RosterRefusal& refusal, const Charset& charset) {
    if (refusal.chmodTarget.empty())
        return refusal.reason;
    return refusal.reason + " (chmod u+w " + folderArgument(refusal.chmodTarget.string(), charset) + ")";
}

}  // namespace

std::string unopenedRosterLine(const std::filesystem::path& folder, const RosterRefusal& refusal,
                               const Charset& charset) {
    std::filesystem::path shown = std::filesystem::absolute(folder).lexically_normal();
    if (shown.has_relative_path() && shown.filename().empty())
        shown = shown.parent_path();
    return std::string(PROGRAM_NAME) + ": " + shown.string() + ": " + refusalText(refusal, charset) +
           "; name the game folder: " + PROGRAM_NAME + " DIR or " + PROGRAM_NAME + " -C DIR";
}

std::vector<std::string> otherGameFolderLines(const std::filesystem::path& folder, const Environment& player,
                                              const Charset& charset, InterruptSource& interrupts) {
    std::vector<std::string> lines;
    const std::optional<FileIdentity> refused = identityAt(folder, Links::follow);
    for (const FoundGameFolders::Found& found : playerGameFolders(player, interrupts).found) {
        if (lines.size() >= FOLDERS_NAMED_MOST)
            break;
        if (!refused || identityAt(found.folder, Links::follow) != refused)
            lines.push_back(std::string(PROGRAM_NAME) + " " + folderArgument(found.folder, charset));
    }
    return lines;
}

}  // namespace varnok
