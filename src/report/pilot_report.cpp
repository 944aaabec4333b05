#include "report/pilot_report.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "base/checked_file.h"
#include "base/cp437.h"
#include "base/file_probes.h"
#include "roster/pilot_fields.h"

namespace varnok {
namespace {

// Where each medal's name begins in the report's header row.
constexpr std::array<std::size_t, MEDAL_COUNT> MEDAL_HEADER_COLUMNS = {30, 36, 42, 46, 51, 56, 61, 66};
// Names are padded to this width so that the medal groups line up under the header.
constexpr std::size_t NAME_COLUMN_WIDTH = 25;
constexpr std::string_view MEDAL_GAP = "    ";
// How many links in a row are followed to where a new report file goes, as the system itself does.
constexpr int LINK_HOPS_MAX = 40;

std::string medalRow(std::string_view rank, std::string_view name, const Medals& medals) {
    std::string row(rank);
    row += ' ';
    row += name;
    if (name.size() < NAME_COLUMN_WIDTH)
        row.append(NAME_COLUMN_WIDTH - name.size(), ' ');
    for (std::int16_t count : medals) {
        row += MEDAL_GAP;
        row += std::to_string(count);
    }
    return row;
}

// Control characters would drive the printer or a terminal showing the file: they become '?'.
std::string printable(std::string line) {
    std::replace_if(
        line.begin(), line.end(),
        [](char c) {
            const auto code = static_cast<unsigned char>(c);
            return code < ' ' || code == 127;
        },
        '?');
    return line;
}

// Whether the open file is roster.dat, vnokwing.dat, varnok.dat or a backup of the roster in the
// folder, under whatever names they are found there; one of them that is not there is no match.
bool isGameFile(const GameFolder& folder, const CheckedFile& file) {
    const FileIdentity identity = identityOf(file);
    const std::filesystem::path roster = rosterPath(folder);
    for (const std::filesystem::path& game : {roster, exchangePath(folder), simulationPath(folder)})
        if (identityAt(game, Links::follow) == identity)
            return true;
    for (int generation = 0; generation < BACKUP_GENERATIONS; ++generation)
        if (identityAt(rosterBackupPath(roster, generation), Links::follow) == identity)
            return true;
    return false;
}

// Where a file made at path ends up: a link that points at nothing is followed to the name it
// points at, so that the new file is known by a name that a refusal can remove again.
std::filesystem::path creationTarget(std::filesystem::path path) {
    std::error_code error;
    for (int hop = 0; hop < LINK_HOPS_MAX && std::filesystem::is_symlink(path, error); ++hop) {
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// Whether path leads, through any links, to a name in the game folder that a game file or a backup
// of the roster has or may have, in any case: a backup's temporary file lives too briefly to be
// told by what it is, and a file made as roster.dat beside ROSTER.DAT would be taken for the roster
// on the next run.
bool namesGameFile(const GameFolder& folder, const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path target =
        std::filesystem::weakly_canonical(std::filesystem::absolute(creationTarget(path), error), error);
    return !error && isGameFileName(target.filename().string()) &&
           identityAt(target.parent_path(), Links::follow) == identityAt(folder.dir, Links::follow);
}

// A new, empty report file at path. O_EXCL: a file that appeared meanwhile is never taken over
// (and never removed by a refusal).
FileOpenAttempt createReportFile(const std::filesystem::path& path) {
    return tryOpenRegularFile(creationTarget(path), O_WRONLY | O_CREAT | O_EXCL);
}

}  // namespace

std::string reportText(const PilotRecord& pilot, const WingmanTable& wingmen) {
    std::string lines[] = {
        nameText(pilot.squadronName),
        "",
        "Total Score : " + std::to_string(pilot.totalScore),
        "High Score : " + std::to_string(pilot.bestScore),
        std::to_string(pilot.missions) + " missions",
        std::to_string(pilot.campaigns) + " campaigns",
        std::to_string(pilot.phoenixes) + " phoenixes",
        "",
        "Medals",
        medalHeader(MEDAL_HEADER_COLUMNS),
        medalRow(pilot.rank, nameText(pilot.name), pilot.medals),
    };
    std::string text;
    for (const std::string& line : lines) {
        text += printable(line);
        text += LINE_END;
    }
    for (const WingmanRecord& wingman : wingmen) {
        text += printable(medalRow(wingman.rank, nameText(wingman.name), wingman.medals));
        text += LINE_END;
    }
    return text;
}

std::vector<std::string> reportLines(std::string_view report) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = report.find(LINE_END, start)) != std::string_view::npos;
         start = end + LINE_END.size())
        lines.emplace_back(report.substr(start, end - start));
    return lines;
}

ReportOutcome writeReportLines(const GameFolder& folder, const std::filesystem::path& path, const PilotRecord& pilot,
                               const WingmanTable& wingmen) {
    const std::string text = reportText(pilot, wingmen);
    if (namesGameFile(folder, path))
        return {.refusal = ReportRefusal::gameFile, .error = 0};
    const bool created = fileKindAt(path) == FileKind::missing;
    FileOpenAttempt opened = created ? createReportFile(path) : tryOpenRegularFile(path, O_WRONLY);
    if (!opened.file)
        return {.refusal = opened.error == 0 ? ReportRefusal::notRegularFile : ReportRefusal::cannotOpen,
                .error = opened.error};
    CheckedFile& file = *opened.file;
    // The kernel's files cannot be made anew: only one that was there can be one of them.
    if (onKernelFileSystem(file))
        return {.refusal = ReportRefusal::notRegularFile, .error = 0};
    if (isGameFile(folder, file)) {
        // Only a game file that was not there can have been created: it goes again, as nothing was written.
        if (created)
            removeFile(file.path);
        return {.refusal = ReportRefusal::gameFile, .error = 0};
    }
    // Emptied only now that it is known to be a file of the player's: no O_TRUNC when it is opened.
    truncateFile(file);
    writeAll(file, text);
    closeFile(file);
    return {};
}

}  // namespace varnok
