#pragma once
// What the fields of the catalogue take, told to people (the keys command).
#include <string>
#include <vector>

namespace varnok {

// Every key with its kind and its range or length, each label it takes on a line of its own
// under it, quoted as JSON gives it.
std::vector<std::string> keyLines();

}  // namespace varnok
