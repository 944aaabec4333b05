#pragma once
// The program's standard output and input as texts, every transfer checked: a failure stops
// the program with IoFailure, as for any file.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/checked_file.h"

namespace varnok {

// A file opened into a closed standard descriptor would be read as the keyboard or written as the
// screen: the roster itself, if it came first. /dev/null takes their places instead; a closed
// output gets it for reading only, so that what is written there fails as it would on the closed
// descriptor, rather than vanishing.
void keepStandardDescriptorsTaken();
// Writes all of text to standard output, going on after partial writes; a reader gone is told
// apart as StandardOutputGone.
void writeStandardOutput(std::string_view text);
// Reads the regular file at path to its end, or its first `most` bytes; anything else (a folder, a
// pipe, a device) is refused as a failure, since a command must not wait on it.
std::string readRegularFileUpTo(const std::filesystem::path& path, std::size_t most);

// An input read a piece at a time, as a reader that stops at the first fault takes it: standard
// input, or a regular file it holds open.
struct PiecewiseInput {
    std::optional<CheckedFile> file;  // the file read; none for standard input
    int fd = -1;
    std::string name;
    std::size_t left = 0;     // how many more bytes it may read
    std::vector<char> piece;  // the buffer of the last read
    bool regular = false;     // whether it is a regular file, which can be read again
};
// Standard input, to be read piece by piece, no more than `most` bytes in all.
PiecewiseInput standardInputInPieces(std::size_t most);
// The regular file at path, opened to be read piece by piece, no more than `most` bytes in all;
// anything else is refused as readRegularFileUpTo refuses it.
PiecewiseInput regularFileInPieces(const std::filesystem::path& path, std::size_t most);
// The input path names, to be read piece by piece, no more than `most` bytes in all: standard
// input for "-", a regular file, or a pipe or FIFO (/dev/fd/63 of a shell's <(...)), whose writer
// is waited for as cat waits; a device or a folder is refused as readRegularFileUpTo refuses it.
PiecewiseInput namedInputInPieces(const std::filesystem::path& path, std::size_t most);
// All of input, up to its bound, its file closed.
std::string wholeInput(PiecewiseInput input);
// The bytes one read gives, as many as have come (a pipe's writer may be slow): empty at the
// input's end, or once `most` bytes are read.
std::string_view nextPiece(PiecewiseInput& input);

}  // namespace varnok
