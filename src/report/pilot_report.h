#pragma once
// A pilot's fifteen-line record: its text, and the file it is written to.
#include <filesystem>
#include <string>

#include "roster/records.h"

namespace varnok {

// The fifteen report lines, each ended by carriage return and line feed: the very bytes that go
// to the file and to the printer.
std::string reportText(const PilotRecord& pilot, const WingmanTable& wingmen);

// Creates (or empties) the file at path and writes the report into it.
void writeReportLines(const std::filesystem::path& path, const PilotRecord& pilot, const WingmanTable& wingmen);

} // namespace varnok
