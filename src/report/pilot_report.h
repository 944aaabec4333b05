#pragma once
// A pilot's fifteen-line record: its text, and the file it is written to.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "roster/game_folder.h"
#include "roster/records.h"

namespace varnok {

// The fifteen report lines, each ended by carriage return and line feed: the very bytes that go
// to the file and to the printer. A control character in a name is written as '?'.
std::string reportText(const PilotRecord& pilot, const WingmanTable& wingmen);
// The report's lines, without the carriage return and line feed that end each.
std::vector<std::string> reportLines(std::string_view report);

// Why a report was not written; `none` when it was.
enum class ReportRefusal { none, gameFile, notRegularFile, cannotOpen };

// What became of a report: written, or refused and why; error is the system's error number of a
// path that could not be opened or created (cannotOpen).
struct ReportOutcome {
    ReportRefusal refusal = ReportRefusal::none;
    int error = 0;
    bool operator==(const ReportOutcome&) const = default;
};

// Writes the report into the file at path (taken from the current directory when relative),
// creating it or replacing what it held. Refuses, leaving the file as it was (or not there, as it
// was), when path names one of the game's own files in folder or a backup of the roster, there
// or not yet (however it is spelt: other folders, links, any case of its name), or something other
// than a regular file, such as a pipe, a device or a file of /proc; it never waits for a pipe's
// reader. A path at which no file can be opened or created (a missing folder, no permission, a
// folder, a name too long) is refused with the system's reason; only a failure while the report is
// written stops the program.
ReportOutcome writeReportLines(const GameFolder& folder, const std::filesystem::path& path, const PilotRecord& pilot,
                               const WingmanTable& wingmen);

}  // namespace varnok
