#pragma once
// Why a command refuses its input or cannot go on: a line on standard error (and lines of detail
// under it) and its status.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace varnok {

// A key, a value, the JSON, a slot given twice: what the command was given is not taken.
constexpr int REFUSED_STATUS = 1;
// The files said no: a roster, input or output that cannot be read or written, a lock held past
// the bound, a backup that cannot be made or is missing.
constexpr int FILES_REFUSED_STATUS = 3;

// A refusal: what names the culprit (the KEY=VALUE, the JSON key, the file) and why it is refused.
struct CommandRefusal : std::runtime_error {
    int status;
    // Lines that follow the first, each shown indented by two blanks: what the field takes, what
    // was meant, where to look. They hold the program's own words, never what it was given.
    std::vector<std::string> details;
    explicit CommandRefusal(const std::string& why, int refusalStatus = REFUSED_STATUS,
                            std::vector<std::string> detailLines = {})
        : std::runtime_error(why), status(refusalStatus), details(std::move(detailLines)) {}
};

// A refusal of JSON: the texts it quotes are UTF-8, not the locale's characters.
struct JsonRefusal : CommandRefusal {
    using CommandRefusal::CommandRefusal;
};

// The same refusal with its first line led by lead ("slot 2 ").
inline CommandRefusal ledBy(const std::string& lead, const CommandRefusal& refusal) {
    return CommandRefusal(lead + refusal.what(), refusal.status, refusal.details);
}

}  // namespace varnok
