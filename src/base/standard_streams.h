#pragma once
// The program's standard output and input as texts, every transfer checked: a failure stops
// the program with IoFailure, as for any file.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace varnok {

// A file opened into a closed standard descriptor would be read as the keyboard or written as the
// screen: the roster itself, if it came first. /dev/null takes their places instead; a closed
// output gets it for reading only, so that what is written there fails as it would on the closed
// descriptor, rather than vanishing.
void keepStandardDescriptorsTaken();
// Writes all of text to standard output, going on after partial writes.
void writeStandardOutput(std::string_view text);
// Reads standard input to its end, or its first `most` bytes when it holds more: nothing past them
// is read, so an endless input costs no more than that.
std::string readStandardInputUpTo(std::size_t most);
// Reads the regular file at path to its end, or its first `most` bytes; anything else (a folder, a
// pipe, a device) is refused as a failure, since a command must not wait on it.
std::string readRegularFileUpTo(const std::filesystem::path& path, std::size_t most);

}  // namespace varnok
