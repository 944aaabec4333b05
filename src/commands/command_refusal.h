#pragma once
// Why a command refuses its input or cannot go on: one line on standard error and its status.
#include <stdexcept>
#include <string>

namespace varnok {

// A key, a value, the JSON, a slot given twice: what the command was given is not taken.
constexpr int REFUSED_STATUS = 1;
// The files said no: a roster, input or output that cannot be read or written, a lock held past
// the bound, a backup that cannot be made or is missing.
constexpr int FILES_REFUSED_STATUS = 3;

// A refusal: what names the culprit (the KEY=VALUE, the JSON key, the file) and why it is refused.
struct CommandRefusal : std::runtime_error {
    int status;
    explicit CommandRefusal(const std::string& why, int refusalStatus = REFUSED_STATUS)
        : std::runtime_error(why), status(refusalStatus) {}
};

// A refusal of JSON: the texts it quotes are UTF-8, not the locale's characters.
struct JsonRefusal : CommandRefusal {
    using CommandRefusal::CommandRefusal;
};

}  // namespace varnok
