#pragma once
// "roster.dat" held for one write: opened, locked against every other copy of the editor, and
// closed again when the write is done; the editor's save, the commands and restore all write this
// way. The order is always: open, lock, back up once, read, compare or compute, write, flush,
// close.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/checked_file.h"
#include "base/end_signals.h"
#include "base/failure.h"
#include "base/interruption.h"

namespace varnok {

// The roster opened for reading and writing under its exclusive lock, which holds until it is
// closed; backupHeld says, for a write that fails, where the roster as it was can be found. From
// the lock on, the signals that would end the program wait until the roster has gone, so that a
// backup and the write after it are made whole (or put back) before one acts.
struct LockedRoster {
    // The first, so that it goes last, after the roster is closed.
    EndSignalsHeld endSignalsHeld;
    CheckedFile file;
    std::string backupHeld = "no backup was made for this write";
};

// Opens the roster at path and takes its exclusive lock, waiting up to patience for another
// program's and asking interrupts meanwhile; nothing when the lock is still held then. A roster
// that is no regular file is a failure, before anything is backed up or written.
std::optional<LockedRoster> lockRosterToWrite(const std::filesystem::path& path, InterruptSource& interrupts,
                                              std::chrono::milliseconds patience);

// New bytes for part of the roster, with the bytes they replace as read under the lock; slot
// (0 to 5) names it in a message, none meaning the whole roster.
struct Replacement {
    long position = 0;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> former;
    std::optional<int> slot;
};

// Writes each replacement in one write and flushes the roster once. A write or flush that fails
// puts the former bytes of every replacement tried back, so that a failed command leaves no half
// of itself, and the failure's line says what had been written and whether the roster is as it
// was again, or else where the roster as it was can be found.
void writeOrPutBack(const LockedRoster& roster, const std::vector<Replacement>& replacements);

// Closes the roster, releasing its lock; a failing close is a failure.
void closeRoster(LockedRoster& roster);
// Closes the roster after its change has been written and flushed: the failure of the close, if
// it fails, which does not undo the change.
std::optional<IoFailure> closeWrittenRoster(LockedRoster& roster);
// The same for a command: a failing close is a failure that says the change was written.
void closeWrittenRosterOrFail(LockedRoster& roster);

}  // namespace varnok
