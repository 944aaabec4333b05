#include "roster/locked_roster.h"

#include <cstring>

#include "base/failure.h"

namespace varnok {
namespace {

// "slot 2", "slots 1 and 2", "slots 1, 2 and 3" of the slots replaced; "the roster" for a
// replacement of the whole of it.
std::string named(const std::vector<const Replacement*>& replaced) {
    std::vector<int> slots;
    for (const Replacement* replacement : replaced) {
        if (!replacement->slot)
            return "the roster";
        slots.push_back(*replacement->slot);
    }
    std::string words = slots.size() == 1 ? "slot " : "slots ";
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (i > 0)
            words += i + 1 == slots.size() ? " and " : ", ";
        words += std::to_string(slots[i] + 1);
    }
    return words;
}

// Writes the former bytes of the replacements tried back; whether all of it reached the disk.
bool putBack(const LockedRoster& roster, const std::vector<const Replacement*>& tried) {
    bool whole = true;
    for (const Replacement* replacement : tried)
        whole = tryWriteFileAt(roster.file, replacement->position, replacement->former) == 0 && whole;
    return trySyncFile(roster.file) == 0 && whole;
}

// What the failure of a write adds to its line: what had been written, and whether the roster is
// as it was again.
std::string afterFailedWrite(const LockedRoster& roster, const std::vector<const Replacement*>& written,
                             const std::vector<const Replacement*>& tried) {
    if (putBack(roster, tried))
        return written.empty() ? "; the roster is as it was"
                               : "; " + named(written) + " had been written and " +
                                     (written.size() == 1 ? "was" : "were") + " put back: the roster is as it was";
    return "; " + (written.empty() ? named(tried) : named(written) + " had been written and") +
           " could not be put back: " + roster.backupHeld;
}

}  // namespace

std::optional<LockedRoster> lockRosterToWrite(const std::filesystem::path& path, InterruptSource& interrupts,
                                              std::chrono::milliseconds patience) {
    CheckedFile file = openRegularFileToWrite(path);
    // Not held while the lock is waited for: a signal then ends a write that has done nothing yet.
    if (!tryLockFile(file, FileLock::exclusive, interrupts, patience))
        return std::nullopt;
    return LockedRoster{.endSignalsHeld = {}, .file = std::move(file)};
}

void writeOrPutBack(const LockedRoster& roster, const std::vector<Replacement>& replacements) {
    std::vector<const Replacement*> tried;
    std::vector<const Replacement*> written;
    try {
        for (const Replacement& replacement : replacements) {
            tried.push_back(&replacement);
            writeFileAt(roster.file, replacement.position, replacement.bytes);
            written.push_back(&replacement);
        }
        syncFile(roster.file);
    } catch (const IoFailure& failure) {
        throw IoFailure(failure.code, failure.what() + afterFailedWrite(roster, written, tried));
    }
}

void closeRoster(LockedRoster& roster) { closeFile(roster.file); }

std::optional<IoFailure> closeWrittenRoster(LockedRoster& roster) {
    try {
        closeFile(roster.file);
        return std::nullopt;
    } catch (const IoFailure& failure) {
        return failure;
    }
}

void closeWrittenRosterOrFail(LockedRoster& roster) {
    const std::string name = std::filesystem::path(roster.file.path).filename().string();
    if (const std::optional<IoFailure> failure = closeWrittenRoster(roster))
        throw IoFailure(failure->code,
                        "the change was written; closing " + name + " failed (" + std::strerror(failure->code) + ")");
}

}  // namespace varnok
