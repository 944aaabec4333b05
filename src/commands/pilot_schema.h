#pragma once
// The form of dump told to validators: a JSON Schema made from the field catalogue.
#include <string>

namespace varnok {

// A JSON Schema (draft 2020-12) of what dump writes, made from the catalogue: every key, the
// values the file can hold, the labels and the form of a code in no table; ended by a line feed.
std::string pilotsSchema();

// A regular expression matching the decimal numbers from low to high (0 <= low <= high) and no
// others, without anchors.
std::string numbersPattern(long low, long high);

}  // namespace varnok
