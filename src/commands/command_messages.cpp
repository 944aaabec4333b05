#include "commands/command_messages.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <iterator>

#include "base/cp437.h"
#include "base/standard_streams.h"
#include "commands/command_line.h"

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

}  // namespace varnok
