// restore [N]: put a backup back into roster.dat.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <memory>

#include "commands/command_messages.h"
#include "commands/command_words.h"
#include "commands/dry_run.h"
#include "commands/every_command.h"
#include "commands/field_changes.h"
#include "roster/roster_backup.h"
#include "roster/roster_file.h"
#include "roster/roster_transaction.h"

namespace varnok {
namespace {

// The words of restore.
struct RestoreArguments {
    // Only a typed N replaces this, so a bare restore takes the newest backup.
    int generation = 0;  // the backup put back: 0, the newest, to 9
    bool dryRun = false;
};

// Refuses a restore of backup, which is no backup (what stands there in standing, if anything).
[[noreturn]] void refuseNoBackup(const std::filesystem::path& backup, const std::string& standing) {
    throw CommandRefusal(standing.empty() ? backup.string() + ": there is no such backup; nothing was written"
                                          : backup.string() + " is " + standing + ", not a backup; nothing was written",
                         FILES_REFUSED_STATUS);
}

// Refuses a backup whose size differs from the roster's. Like refuseNoBackup it is [[noreturn]],
// which lets restoreBackup use it as a whole switch case.
[[noreturn]] void refuseOtherSize(const std::filesystem::path& backup, const std::filesystem::path& roster) {
    throw CommandRefusal(backup.string() + " is not the size of " + roster.string() + "; nothing was written",
                         FILES_REFUSED_STATUS);
}

// What the restore would change, refused as the restore would be.
int showRestore(const GameFolder& folder, const RosterCommand& command, const RosterTransaction& write,
                const Charset& charset) {
    const std::filesystem::path roster = rosterPath(folder);
    // restoredGeneration is optional; an empty one counts as 0, the newest backup. The number
    // serves the messages and the backup's path here.
    const int generation = write.restoredGeneration.value_or(0);
    const PreparedWrite prepared = prepareRosterWrite(write);
    // A dry run must refuse what the real restore refuses, with the same words and status, so both
    // outcomes go through the functions restoreBackup uses. They throw, so showPreparedWrite below
    // is not reached with either of these outcomes.
    if (prepared.outcome == PreparedOutcome::noBackup)
        refuseNoBackup(rosterBackupPath(roster, generation), prepared.standing);
    if (prepared.outcome == PreparedOutcome::otherSize)
        refuseOtherSize(rosterBackupPath(roster, generation), roster);
    // The third argument is the line for a restore that would change nothing, because the roster
    // already equals the backup.
    showPreparedWrite(command, prepared,
                      roster.string() + " holds backup " + std::to_string(generation) + " already; " +
                          std::string(NOTHING_WOULD_CHANGE),
                      charset);
    // Differences are no failure here, unlike in diff: the status is 0 whether or not a field
    // would change.
    return EXIT_SUCCESS;
}

// Undoing is this command's job: it alone writes bytes that are not the editor's own fields.
int restoreBackup(const GameFolder& folder, const RosterCommand& command, const RestoreArguments& arguments,
                  const Charset& charset) {
    const std::filesystem::path roster = rosterPath(folder);
    const std::filesystem::path backup = rosterBackupPath(roster, arguments.generation);
    // Declared before write, so it is destroyed after it and still exists while the transaction is
    // prepared or committed.
    NoInterrupts none;
    // The order matters: begin the transaction, add the restore to it, then either prepare or
    // commit it. The dry run takes the same first two steps, so it judges the same transaction.
    // The backup is required, with no word to turn it off, because a second restore can undo this
    // one only if the replaced roster was kept.
    RosterTransaction write = beginRosterWrite(folder, none, LOCK_PATIENCE, BackupChoice::required);
    addBackupRestore(write, arguments.generation);
    if (arguments.dryRun)
        return showRestore(folder, command, write, charset);
    const RestoreWrite result = commitRestore(write);
    const std::string generation = std::to_string(arguments.generation);
    switch (result.outcome) {
    case RestoreOutcome::written:
        tellNotice(command, result.backupNotice, charset);
        // restoredKeptAs is the number the restored backup has after the write. For 'restore 2'
        // with restoredKeptAs 3 the line reads "backup 2 is back in ... (it is now backup 3)";
        // when it is empty, no backup holds those bytes any more and the line says "it is now only
        // there".
        tellNotice(command,
                   "backup " + generation + " is back in " + roster.string() + " (" +
                       (result.restoredKeptAs ? "it is now backup " + std::to_string(*result.restoredKeptAs)
                                              : std::string("it is now only there")) +
                       "); 'varnok-roster restore' undoes this",
                   charset);
        return EXIT_SUCCESS;
    // A roster that already equals the backup is a success with a notice, not a refusal.
    case RestoreOutcome::unchanged:
        tellNotice(command, roster.string() + " holds backup " + generation + " already; nothing was written", charset);
        return EXIT_SUCCESS;
    // The refusing cases have no break: they end by throwing. A refusal that returned would run on
    // into the next case and give the wrong reason.
    case RestoreOutcome::noBackup: refuseNoBackup(backup, result.standing);
    case RestoreOutcome::otherSize: refuseOtherSize(backup, roster);
    case RestoreOutcome::backupFailed: refuseWithoutBackup(result.backupFault, {});
    case RestoreOutcome::locked: refuseLockedRoster(roster);
    }
    // An outcome added to RestoreOutcome needs its own case above, or it lands here and counts as
    // success.
    return EXIT_SUCCESS;
}

// Parsing and running are separate steps: the callbacks given to app fill the arguments while the
// command line is parsed, and the returned function reads them later. The arguments are shared
// because both outlive this call.
CommandRun declareRestore(CLI::App& app, RosterCommand&) {
    auto arguments = std::make_shared<RestoreArguments>();
    app.add_option_function<std::string>(
        "N", [arguments](const std::string& word) { arguments->generation = generationOfWord(word); },
        "the backup to put back: 0, the newest, to 9");
    addDryRun(app, arguments->dryRun);
    return [arguments](const GameFolder& folder, const RosterCommand& command, const Charset& charset) {
        return restoreBackup(folder, command, *arguments, charset);
    };
}

}  // namespace

// extern gives this const external linkage, so that COMMAND_ROWS in roster_commands.cpp can take
// its address.
extern const CommandRow RESTORE_COMMAND = {
    .name = "restore",
    .synopsis = "[--dry-run] [N]",
    .description = "put backup N (0, the newest) back into roster.dat",
    .details = "The roster it replaces becomes backup 0, so a second restore undoes the first.\n"
               "With --dry-run, each field that would change is printed as diff prints it,\n"
               "and nothing is written.\n",
    .declare = declareRestore,
    .arguments = WordKind::backup,
};

}  // namespace varnok
