// __backups: the backup generations that exist, for the shells' completion.
#include <cstdlib>

#include "base/standard_streams.h"
#include "commands/every_command.h"
#include "roster/roster_backup.h"
#include "roster/roster_file.h"

namespace varnok {
namespace {

// The backups that exist, a generation number a line: what the shells' completion offers.
int listBackups(const GameFolder& folder) {
    std::string lines;
    for (int generation : existingBackups(rosterPath(folder)))
        lines += std::to_string(generation) + "\n";
    writeStandardOutput(lines);
    return EXIT_SUCCESS;
}

CommandRun declareBackupsListing(CLI::App&, RosterCommand&) {
    return [](const GameFolder& folder, const RosterCommand&, const Charset&) { return listBackups(folder); };
}

}  // namespace

extern const CommandRow BACKUPS_LISTING_COMMAND = {
    .name = "__backups",
    .synopsis = "",
    .description = "the backup generations that exist, one a line",
    .details = "",
    .declare = declareBackupsListing,
    .hidden = true,
};

}  // namespace varnok
