#pragma once
// Main-menu letter C: a pilot's fifteen-line record, written to a file or printed.
#include <filesystem>
#include <string>

#include "console/terminal.h"
#include "roster/game_folder.h"
#include "roster/records.h"

// Picks a pilot, loads it into records of its own, asks disk or printer and writes the report.
void printPilotReport(Console& console, const GameFolder& folder);

// The fifteen report lines, each ended by carriage return and line feed: the very bytes that go
// to the file and to the printer.
std::string reportText(const PilotRecord& pilot, const WingmanTable& wingmen);

// Creates (or empties) the file at path and writes the report into it.
void writeReportLines(const std::filesystem::path& path, const PilotRecord& pilot, const WingmanTable& wingmen);
