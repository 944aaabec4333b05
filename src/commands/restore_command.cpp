// restore [N]: put a backup back into roster.dat.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <memory>

#include "commands/command_messages.h"
#include "commands/command_words.h"
#include "commands/every_command.h"
#include "commands/field_changes.h"
#include "roster/roster_backup.h"
#include "roster/roster_file.h"
#include "roster/roster_transaction.h"

namespace varnok {
namespace {

// The words of restore.
struct RestoreArguments {
    int generation = 0;  // the backup put back: 0, the newest, to 9
};

// Undoing is this command's job: it alone writes bytes that are not the editor's own fields.
int restoreBackup(const GameFolder& folder, const RosterCommand& command, const RestoreArguments& arguments,
                  const Charset& charset) {
    const std::filesystem::path roster = rosterPath(folder);
    const std::filesystem::path backup = rosterBackupPath(roster, arguments.generation);
    NoInterrupts none;
    RosterTransaction write = beginRosterWrite(folder, none, LOCK_PATIENCE, BackupChoice::required);
    addBackupRestore(write, arguments.generation);
    const RestoreWrite result = commitRestore(write);
    const std::string generation = std::to_string(arguments.generation);
    switch (result.outcome) {
    case RestoreOutcome::written:
        tellNotice(command, result.backupNotice, charset);
        tellNotice(command,
                   "backup " + generation + " is back in " + roster.string() + " (" +
                       (result.restoredKeptAs ? "it is now backup " + std::to_string(*result.restoredKeptAs)
                                              : std::string("it is now only there")) +
                       "); 'varnok-roster restore' undoes this",
                   charset);
        return EXIT_SUCCESS;
    case RestoreOutcome::unchanged:
        tellNotice(command, roster.string() + " holds backup " + generation + " already; nothing was written", charset);
        return EXIT_SUCCESS;
    case RestoreOutcome::noBackup:
        throw CommandRefusal(result.standing.empty()
                                 ? backup.string() + ": there is no such backup; nothing was written"
                                 : backup.string() + " is " + result.standing + ", not a backup; nothing was written",
                             FILES_REFUSED_STATUS);
    case RestoreOutcome::otherSize:
        throw CommandRefusal(backup.string() + " is not the size of " + roster.string() + "; nothing was written",
                             FILES_REFUSED_STATUS);
    case RestoreOutcome::backupFailed: refuseWithoutBackup(result.backupFault, {});
    case RestoreOutcome::locked: refuseLockedRoster(folder);
    }
    return EXIT_SUCCESS;
}

CommandRun declareRestore(CLI::App& app, RosterCommand&) {
    auto arguments = std::make_shared<RestoreArguments>();
    app.add_option_function<std::string>(
        "N", [arguments](const std::string& word) { arguments->generation = generationOfWord(word); },
        "the backup to put back: 0, the newest, to 9");
    return [arguments](const GameFolder& folder, const RosterCommand& command, const Charset& charset) {
        return restoreBackup(folder, command, *arguments, charset);
    };
}

}  // namespace

extern const CommandRow RESTORE_COMMAND = {
    .name = "restore",
    .synopsis = "[N]",
    .description = "put backup N (0, the newest) back into roster.dat",
    .details = "The roster it replaces becomes backup 0, so a second restore undoes the first.\n",
    .declare = declareRestore,
    .arguments = WordKind::backup,
};

}  // namespace varnok
