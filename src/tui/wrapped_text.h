#pragma once
// Text cut into lines of a given width, between words wherever it can be.
#include <cstddef>
#include <string_view>
#include <vector>

namespace varnok {

// The text cut into lines of at most width characters, at blanks where it can be (the blanks at a
// cut are dropped); a word longer than a line is cut inside it.
std::vector<std::string_view> wrapAtBlanks(std::string_view text, std::size_t width);

}  // namespace varnok
