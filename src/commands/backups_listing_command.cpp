// __backups: the backup generations that exist, for the shells' completion.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <memory>

#include "base/local_time.h"

#include "base/standard_streams.h"
#include "commands/every_command.h"
#include "roster/backup_listing.h"
#include "roster/roster_backup.h"
#include "roster/roster_file.h"

namespace varnok {
namespace {

// The backups that exist, a generation number a line: what the shells' completion offers. With
// times, each number is followed by a tab and when the backup was made (YYYY-MM-DD HH:MM, local
// time), which zsh and fish show beside it.
int listBackups(const GameFolder& folder, bool times) {
    std::string lines;
    if (times) {
        for (const BackupTime& backup : backupTimes(rosterPath(folder)))
            lines += std::to_string(backup.generation) + "\t" + localMinuteText(backup.made) + "\n";
    } else {
        for (int generation : existingBackups(rosterPath(folder)))
            lines += std::to_string(generation) + "\n";
    }
    writeStandardOutput(lines);
    return EXIT_SUCCESS;
}

CommandRun declareBackupsListing(CLI::App& app, RosterCommand&) {
    auto times = std::make_shared<bool>(false);
    app.add_flag("--times", *times, "each number, a tab and when the backup was made");
    return
        [times](const GameFolder& folder, const RosterCommand&, const Charset&) { return listBackups(folder, *times); };
}

}  // namespace

extern const CommandRow BACKUPS_LISTING_COMMAND = {
    .name = "__backups",
    .synopsis = "[--times]",
    .description = "the backup generations that exist, one a line",
    .details = "",
    .declare = declareBackupsListing,
    .hidden = true,
};

}  // namespace varnok
