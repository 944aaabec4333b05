#pragma once
// What the fields of the catalogue take, told to people (the keys command) and to validators (a
// JSON Schema of the form of dump).
#include <string>
#include <vector>

namespace varnok {

// Every key with its kind and its range or length, each label it takes on a line of its own
// under it, quoted as JSON gives it.
std::vector<std::string> keyLines();

// A JSON Schema (draft 2020-12) of what dump writes, made from the catalogue: every key, the
// values the file can hold, the labels and the form of a code in no table; ended by a line feed.
std::string pilotsSchema();

// A regular expression matching the decimal numbers from low to high (0 <= low <= high) and no
// others, without anchors.
std::string numbersPattern(long low, long high);

}  // namespace varnok
