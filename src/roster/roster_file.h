#pragma once
// "roster.dat" opened for reading and writing, with every transfer checked.
#include <cstdint>
#include <filesystem>
#include <string>

#include "console/open_file.h"

// "roster.dat" while one load, save or listing works on it.
using RosterFile = OpenFile;

// Opens an existing file for reading and writing without truncating it; fails the program otherwise.
void openRosterFile(RosterFile& file, const std::filesystem::path& path);
void closeRosterFile(RosterFile& file);
// The file's size in bytes.
long rosterFileSize(const RosterFile& file);
// Flushes what was written to the disk.
void syncRosterFile(RosterFile& file);

// Reads one byte at position; the end of the file there is a READ_PAST_END failure.
std::uint8_t readByteAt(const RosterFile& file, long position);
std::uint16_t readWordAt(const RosterFile& file, long position);
void writeByteAt(const RosterFile& file, long position, std::uint8_t byte);
void writeWordAt(const RosterFile& file, long position, std::uint16_t word);
