#pragma once
// The pilots as JSON, both ways: {"pilots": [{"slot": 1, "name": ..., "medals": {...},
// "wingmen": {"A": {...}, ...}}, ...]}, its keys and values those of the field catalogue.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_refusal.h"
#include "commands/field_changes.h"
#include "roster/roster_slots.h"

namespace varnok {

// The JSON of the slots (0 to 5) of roster, in the order given, ended by a line feed.
std::string pilotsJson(const RosterBytes& roster, const std::vector<int>& slots);

// A label (code page 437) as the JSON of pilotsJson writes it: trimmed, runs of blanks made one, UTF-8.
std::string labelJson(std::string_view label);

// The most bytes of JSON that apply takes: a dump of the six pilots is about 13 KB.
constexpr std::size_t JSON_BYTES_MOST = 1024 * 1024;

// One byte more than apply takes, so that a longer input is seen to be one, and read no further.
constexpr std::size_t JSON_READ_MOST = JSON_BYTES_MOST + 1;

// Runs work on JSON, whose refusals quote its UTF-8 texts.
template <typename Work>
auto readingJson(Work work) {
    try {
        return work();
    } catch (const CommandRefusal& refusal) {
        throw JsonRefusal(refusal.what(), refusal.status, refusal.details);
    }
}

// Hands over the input a piece at a time, as it comes; an empty piece is its end.
using JsonPieces = std::function<std::string_view()>;

// The edits that JSON in the form of pilotsJson asks for; refuses it whole, naming the culprit,
// when anything in it is not of that form or cannot be a field's value, and JSON of more than
// JSON_BYTES_MOST bytes. The pieces are asked for as the reading goes, and none after the first
// fault that ends the reading (a 0 byte, a key given twice, nesting too deep, a number too large
// to hold, anything that is no JSON, the byte past the bound): a writer that is slow, or never
// ends, is not waited for once it has written one. Time and memory grow with the size of the JSON
// alone.
std::vector<SlotEdit> editsFromJson(const JsonPieces& nextPiece);
// The same, for JSON read whole.
std::vector<SlotEdit> editsFromJson(std::string_view json);

}  // namespace varnok
