#include "report/pilot_report.h"

#include <fcntl.h>

#include <string_view>

#include "base/checked_file.h"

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
        text += line;
        text += LINE_END;
    }
    for (const WingmanRecord& wingman : wingmen) {
        text += medalRow(wingman.rank, nameText(wingman.name), wingman.medals);
        text += LINE_END;
    }
    return text;
}

void writeReportLines(const std::filesystem::path& path, const PilotRecord& pilot, const WingmanTable& wingmen) {
    const std::string text = reportText(pilot, wingmen);
    CheckedFile file = openCheckedFile(path, O_WRONLY | O_CREAT | O_TRUNC);
    writeAll(file, text);
    closeFile(file);
}

} // namespace varnok
