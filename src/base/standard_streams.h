#pragma once
// The program's standard output and input as whole texts, every transfer checked: a failure stops
// the program with IoFailure, as for any file.
#include <filesystem>
#include <string>
#include <string_view>

namespace varnok {

// Writes all of text to standard output, going on after partial writes.
void writeStandardOutput(std::string_view text);
// Reads standard input to its end.
std::string readStandardInput();
// Reads the regular file at path whole; anything else (a folder, a pipe, a device) is refused
// as a failure, since a command must not wait on it.
std::string readWholeFile(const std::filesystem::path& path);

} // namespace varnok
