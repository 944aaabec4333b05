#include "report/pilot_report.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "base/checked_file.h"
#include "base/failure.h"

namespace varnok {
namespace {

constexpr std::string_view LINE_END = "\r\n";
constexpr std::string_view MEDAL_HEADER =
    "                              CMOH  DFC   SS  BSV  ACV  ACM  PH   NDS";
// Names are padded to this width so that the medal groups line up under the header.
constexpr std::size_t NAME_COLUMN_WIDTH = 25;
constexpr std::string_view MEDAL_GAP = "    ";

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

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the open file is roster.dat, vnokwing.dat or varnok.dat of the folder; one of them that
// is not there is no match.
bool isGameFile(const GameFolder& folder, const struct stat& file) {
    for (const std::filesystem::path& game : {rosterPath(folder), exchangePath(folder), simulationPath(folder)}) {
        struct stat status {};
        if (::stat(game.c_str(), &status) == 0 && sameFile(status, file))
            return true;
    }
    return false;
}

} // namespace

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
        std::string(MEDAL_HEADER),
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

ReportRefusal writeReportLines(const GameFolder& folder, const std::filesystem::path& path, const PilotRecord& pilot,
                               const WingmanTable& wingmen) {
    const std::string text = reportText(pilot, wingmen);
    // Emptied only once it is known to be a file of the player's: no O_TRUNC here. O_NONBLOCK keeps
    // a pipe without a reader from holding the editor.
    const std::string name = path.string();
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    struct stat status {};
    if (fd < 0) {
        const int error = errno;
        if (error == ENXIO && ::stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
            return ReportRefusal::notRegularFile;
        errno = error;
        failWithErrno("create", name);
    }
    CheckedFile file{fd, name};
    if (::fstat(fd, &status) != 0)
        failWithErrno("examine", name);
    if (!S_ISREG(status.st_mode))
        return ReportRefusal::notRegularFile;
    if (isGameFile(folder, status))
        return ReportRefusal::gameFile;
    if (::ftruncate(fd, 0) != 0)
        failWithErrno("empty", name);
    writeAll(file, text);
    closeFile(file);
    return ReportRefusal::none;
}

} // namespace varnok
