#include "roster/roster_transaction.h"

#include <cerrno>
#include <fcntl.h>

#include "base/checked_file.h"
#include "base/file_probes.h"
#include "roster/locked_roster.h"
#include "roster/roster_slots.h"

namespace varnok {
namespace {

constexpr std::size_t ROSTER_SLOTS_SIZE = static_cast<std::size_t>(SLOT_COUNT) * SLOT_SIZE;

// Who commits: the editor's save writes its slot whatever it held and is not undone; a command
// writes only what changes, and puts it back should the write fail; a restore replaces the whole.
enum class Committer { save, command, restore };

// How any commit ended, before each committer's own outcome is taken from it.
enum class Ended { written, unchanged, changedOnDisk, locked, backupFailed, noBackup, otherSize };
struct Committed {
    Ended ended = Ended::written;
    std::string backupFault;
    std::string backupNotice;
    std::string standing;
    std::optional<int> restoredKeptAs;
    SlotImage slot{};
    std::optional<IoFailure> closeFailure;
};

Committed endedAs(Ended ended) {
    Committed committed;
    committed.ended = ended;
    return committed;
}

std::vector<std::uint8_t> readSlotBytes(const CheckedFile& file) {
    std::vector<std::uint8_t> bytes(ROSTER_SLOTS_SIZE);
    bytes.resize(readUpTo(file, 0, bytes));
    return bytes;
}

// The bytes of slot as a save starts from them. Writing past the end would grow the simulation's
// file; a slot cut short is not written at all.
SlotImage slotToSave(const RosterBytes& roster, int slot) {
    if (const std::optional<SlotImage> image = wholeSlotImage(roster, slot))
        return *image;
    failIo(WRITE_INCOMPLETE, roster.path + " is too short to hold slot " + std::to_string(slot + 1));
}

// What the updates make of the slots read: each slot that changes (a save's slot always), or the
// slot found where one was not as expected (changedOnDisk).
struct Computed {
    std::map<int, SlotBeforeAfter> slots;
    std::optional<SlotImage> unexpected;
};

Computed computeUpdates(const RosterTransaction& transaction, const RosterBytes& roster, Committer committer) {
    // A command refuses a roster too short for any of its slots, as every command reading it does.
    const std::optional<SlotImages> images =
        committer == Committer::save ? std::nullopt : std::optional<SlotImages>(slotImagesOf(roster));
    Computed computed;
    for (const SlotUpdate& update : transaction.slotUpdates) {
        const SlotImage found =
            images ? (*images)[static_cast<std::size_t>(update.slot)] : slotToSave(roster, update.slot);
        if (update.expected && found != *update.expected) {
            computed.unexpected = found;
            return computed;
        }
        if (SlotImage after = update.change(found); committer == Committer::save || after != found)
            computed.slots[update.slot] = {.before = found, .after = after};
    }
    return computed;
}

Computed computeUpdates(const RosterTransaction& transaction, const CheckedFile& roster, Committer committer) {
    return computeUpdates(transaction, RosterBytes{roster.path, readSlotBytes(roster)}, committer);
}

std::vector<Replacement> slotReplacements(const std::map<int, SlotBeforeAfter>& slots) {
    std::vector<Replacement> replacements;
    for (const auto& [slot, images] : slots)
        replacements.push_back({.position = slotStart(slot),
                                .bytes = {images.after.begin(), images.after.end()},
                                .former = {images.before.begin(), images.before.end()},
                                .slot = slot});
    return replacements;
}

// A save is not undone: what it wrote stays, and a failure says so by itself.
void writeFlushed(const LockedRoster& roster, const std::vector<Replacement>& replacements) {
    for (const Replacement& replacement : replacements)
        writeFileAt(roster.file, replacement.position, replacement.bytes);
    syncFile(roster.file);
}

// The lock taken, or nothing when another program held it past the patience.
std::optional<LockedRoster> lockRoster(const RosterTransaction& transaction) {
    return lockRosterToWrite(rosterPath(transaction.folder), transaction.interrupts, transaction.patience);
}

Committed backupFailed(LockedRoster& roster, const std::string& fault) {
    closeRoster(roster);
    Committed committed = endedAs(Ended::backupFailed);
    committed.backupFault = fault;
    return committed;
}

Committed commitSlots(const RosterTransaction& transaction, Committer committer) {
    std::optional<LockedRoster> roster = lockRoster(transaction);
    if (!roster)
        return endedAs(Ended::locked);
    if (committer == Committer::command && computeUpdates(transaction, roster->file, committer).slots.empty()) {
        closeRoster(*roster);
        return endedAs(Ended::unchanged);
    }
    const BackupMade made = backUpOnce(transaction.folder, *roster, transaction.backup);
    if (made.fault)
        return backupFailed(*roster, *made.fault);
    // The simulation writes without a lock: what is written rests on the bytes as they are now,
    // after the backup, not as they were before it.
    const Computed computed = computeUpdates(transaction, roster->file, committer);
    Committed committed = endedAs(Ended::written);
    committed.backupNotice = made.notice.value_or("");
    if (computed.unexpected) {
        closeRoster(*roster);
        committed.ended = Ended::changedOnDisk;
        committed.slot = *computed.unexpected;
        return committed;
    }
    if (computed.slots.empty()) {
        closeRoster(*roster);
        committed.ended = Ended::unchanged;
        return committed;
    }
    const std::vector<Replacement> replacements = slotReplacements(computed.slots);
    if (committer == Committer::save) {
        writeFlushed(*roster, replacements);
        committed.slot = computed.slots.begin()->second.after;
        committed.closeFailure = closeWrittenRoster(*roster);
    } else {
        writeOrPutBack(*roster, replacements);
        closeWrittenRosterOrFail(*roster);
    }
    return committed;
}

// Whether an open of a backup failed because no backup stands there: nothing, or no regular file.
bool noBackupStands(const FileOpenAttempt& opened) {
    return !opened.file &&
           (opened.error == 0 || opened.error == ENOENT || opened.error == EISDIR || opened.error == ELOOP);
}

// The backup generation to restore, opened to be read. A pipe put in a backup's place would hold
// the restore until something wrote into it; a link is never followed: in the chain it is no
// backup, whatever it leads to.
FileOpenAttempt openBackupToRestore(const std::filesystem::path& backupPath) {
    FileOpenAttempt backup = tryOpenRegularFile(backupPath, O_RDONLY | O_NOFOLLOW);
    if (!backup.file && !noBackupStands(backup))
        failWithError(backup.error, "open", backupPath.string());
    return backup;
}

Committed noBackupAt(const std::filesystem::path& backupPath) {
    Committed refused = endedAs(Ended::noBackup);
    refused.standing = entryKindWords(backupPath);
    return refused;
}

// The whole roster replaced by backup's bytes, the roster's own as former; nothing when the
// sizes differ (a backup of another size is never read, however large it is).
std::optional<Replacement> wholeRestore(CheckedFile& backup, const CheckedFile& roster) {
    const long size = fileSize(roster);
    if (fileSize(backup) != size)
        return std::nullopt;
    Replacement whole{.position = 0,
                      .bytes = std::vector<std::uint8_t>(static_cast<std::size_t>(size)),
                      .former = std::vector<std::uint8_t>(static_cast<std::size_t>(size)),
                      .slot = std::nullopt};
    readAt(backup, 0, whole.bytes);
    closeFile(backup);
    readAt(roster, 0, whole.former);
    return whole;
}

Committed commitWholeRestore(const RosterTransaction& transaction, int generation) {
    const std::filesystem::path roster = rosterPath(transaction.folder);
    const std::filesystem::path backupPath = rosterBackupPath(roster, generation);
    FileOpenAttempt backup = openBackupToRestore(backupPath);
    if (!backup.file)
        return noBackupAt(backupPath);
    std::optional<LockedRoster> locked = lockRoster(transaction);
    if (!locked)
        return endedAs(Ended::locked);
    std::optional<Replacement> whole = wholeRestore(*backup.file, locked->file);
    if (!whole)
        return endedAs(Ended::otherSize);
    if (whole->former == whole->bytes) {
        closeRoster(*locked);
        return endedAs(Ended::unchanged);
    }
    const BackupMade made = backUpOnce(transaction.folder, *locked, transaction.backup);
    if (made.fault)
        return backupFailed(*locked, *made.fault);
    // What is put back should the write fail is the roster as it is after the backup.
    readAt(locked->file, 0, whole->former);
    writeOrPutBack(*locked, {*whole});
    Committed committed = endedAs(Ended::written);
    committed.backupNotice = made.notice.value_or("");
    committed.restoredKeptAs = generationHoldingBytesOf(transaction.folder, locked->file);
    closeWrittenRosterOrFail(*locked);
    return committed;
}

PreparedWrite preparedOf(const std::map<int, SlotBeforeAfter>& slots) {
    return {.outcome = slots.empty() ? PreparedOutcome::unchanged : PreparedOutcome::changes,
            .slots = slots,
            .standing = {}, .roster = {}};
}

// The slots a restore of whole over former changes, before and after.
std::map<int, SlotBeforeAfter> slotsRestored(const RosterBytes& former, const RosterBytes& whole) {
    std::map<int, SlotBeforeAfter> slots;
    const SlotImages before = slotImagesOf(former);
    const SlotImages after = slotImagesOf(whole);
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        if (const auto at = static_cast<std::size_t>(slot); before[at] != after[at])
            slots[slot] = {.before = before[at], .after = after[at]};
    return slots;
}

PreparedWrite preparedAs(PreparedOutcome outcome) { return {.outcome = outcome, .slots = {}, .standing = {}, .roster = {}}; }

// Whether the write would get the roster's lock: a shared one is taken, which another program's
// lock to write keeps off as it would keep off the write's own.
bool sharedLockTaken(const RosterTransaction& transaction, const CheckedFile& roster) {
    return tryLockFile(roster, FileLock::shared, transaction.interrupts, transaction.patience);
}

// In the order of a restore's commit: the backup is looked for before the lock.
PreparedWrite prepareWholeRestore(const RosterTransaction& transaction, const CheckedFile& roster, int generation) {
    const std::filesystem::path backupPath = rosterBackupPath(roster.path, generation);
    FileOpenAttempt backup = openBackupToRestore(backupPath);
    if (!backup.file)
        return {.outcome = PreparedOutcome::noBackup, .slots = {}, .standing = entryKindWords(backupPath), .roster = {}};
    if (!sharedLockTaken(transaction, roster))
        return preparedAs(PreparedOutcome::locked);
    if (fileSize(*backup.file) != fileSize(roster))
        return preparedAs(PreparedOutcome::otherSize);
    RosterBytes former{roster.path, std::vector<std::uint8_t>(static_cast<std::size_t>(fileSize(roster)))};
    former.bytes.resize(readUpTo(roster, 0, former.bytes));
    RosterBytes whole{backup.file->path, std::vector<std::uint8_t>(former.bytes.size())};
    readAt(*backup.file, 0, whole.bytes);
    closeFile(*backup.file);
    if (former.bytes == whole.bytes)
        return preparedOf({});
    PreparedWrite prepared = preparedOf(slotsRestored(former, whole));
    prepared.outcome = PreparedOutcome::changes;
    return prepared;
}

PreparedWrite prepareSlots(const RosterTransaction& transaction, const CheckedFile& roster) {
    if (!sharedLockTaken(transaction, roster))
        return preparedAs(PreparedOutcome::locked);
    RosterBytes found{roster.path, readSlotBytes(roster)};
    const Computed computed = computeUpdates(transaction, found, Committer::command);
    if (computed.unexpected)
        return preparedAs(PreparedOutcome::changedOnDisk);
    return preparedOf(computed.slots);
}

}  // namespace

RosterTransaction beginRosterWrite(const GameFolder& folder, InterruptSource& interrupts,
                                   std::chrono::milliseconds patience, BackupChoice backup) {
    return {.folder = folder,
            .interrupts = interrupts,
            .patience = patience,
            .backup = backup,
            .slotUpdates = {},
            .restoredGeneration = {}};
}

void addSlotUpdate(RosterTransaction& transaction, SlotUpdate update) {
    transaction.slotUpdates.push_back(std::move(update));
}

void addBackupRestore(RosterTransaction& transaction, int generation) { transaction.restoredGeneration = generation; }

PreparedWrite prepareRosterWrite(const RosterTransaction& transaction) {
    const std::filesystem::path path = rosterPath(transaction.folder);
    CheckedFile roster = openRegularFileToRead(path);
    PreparedWrite prepared = transaction.restoredGeneration
                                 ? prepareWholeRestore(transaction, roster, *transaction.restoredGeneration)
                                 : prepareSlots(transaction, roster);
    closeFile(roster);
    prepared.roster = path;
    return prepared;
}

SaveWrite commitSave(const RosterTransaction& transaction) {
    Committed committed = commitSlots(transaction, Committer::save);
    SaveWrite saved;
    switch (committed.ended) {
    case Ended::changedOnDisk: saved.outcome = SaveOutcome::changedOnDisk; break;
    case Ended::locked: saved.outcome = SaveOutcome::locked; break;
    case Ended::backupFailed: saved.outcome = SaveOutcome::backupFailed; break;
    default: saved.outcome = SaveOutcome::written; break;
    }
    saved.backupFault = std::move(committed.backupFault);
    saved.backupNotice = std::move(committed.backupNotice);
    saved.slot = committed.slot;
    saved.closeFailure = std::move(committed.closeFailure);
    return saved;
}

CommandWrite commitCommandWrite(const RosterTransaction& transaction) {
    Committed committed = commitSlots(transaction, Committer::command);
    CommandWrite written;
    switch (committed.ended) {
    case Ended::unchanged: written.outcome = CommandWriteOutcome::unchanged; break;
    case Ended::locked: written.outcome = CommandWriteOutcome::locked; break;
    case Ended::backupFailed: written.outcome = CommandWriteOutcome::backupFailed; break;
    default: written.outcome = CommandWriteOutcome::written; break;
    }
    written.backupFault = std::move(committed.backupFault);
    written.backupNotice = std::move(committed.backupNotice);
    written.roster = rosterPath(transaction.folder);
    return written;
}

RestoreWrite commitRestore(const RosterTransaction& transaction) {
    Committed committed = commitWholeRestore(transaction, transaction.restoredGeneration.value_or(0));
    RestoreWrite restored;
    switch (committed.ended) {
    case Ended::unchanged: restored.outcome = RestoreOutcome::unchanged; break;
    case Ended::locked: restored.outcome = RestoreOutcome::locked; break;
    case Ended::backupFailed: restored.outcome = RestoreOutcome::backupFailed; break;
    case Ended::noBackup: restored.outcome = RestoreOutcome::noBackup; break;
    case Ended::otherSize: restored.outcome = RestoreOutcome::otherSize; break;
    default: restored.outcome = RestoreOutcome::written; break;
    }
    restored.backupFault = std::move(committed.backupFault);
    restored.backupNotice = std::move(committed.backupNotice);
    restored.standing = std::move(committed.standing);
    restored.restoredKeptAs = committed.restoredKeptAs;
    return restored;
}

}  // namespace varnok
