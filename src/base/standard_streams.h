#pragma once
// The program's standard output and input as whole texts, every transfer checked: a failure stops
// the program with IoFailure, as for any file.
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
// Reads standard input to its end.
std::string readStandardInput();
// Reads the regular file at path whole; anything else (a folder, a pipe, a device) is refused
// as a failure, since a command must not wait on it.
std::string readWholeFile(const std::filesystem::path& path);

} // namespace varnok
