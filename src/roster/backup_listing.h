#pragma once
// The backup generations as they stand beside the roster, read and never changed: what the backups
// command tells of each, when it was made and what a restore of it would bring back.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "roster/roster_slots.h"

namespace varnok {

// One generation's name with something standing under it.
struct StandingBackup {
    int generation = 0;
    // What stands there in words ("a folder", "a FIFO") when it is no regular file, which restore
    // refuses; empty for a regular file.
    std::string notBackup;
    // For a regular file: its size, and when it was made (its modification time, which a backup
    // keeps as it moves on from generation to generation).
    long size = 0;
    std::chrono::system_clock::time_point made{};
    // For a regular file of the roster's size, which restore would take: its slots, and whether it
    // holds the roster's bytes, every one of them, already.
    RosterBytes slots;
    bool sameAsRoster = false;
};

// The roster as it stands, and each generation (0, the newest, to BACKUP_GENERATIONS - 1) under
// whose name anything stands, newest first.
struct StandingBackups {
    RosterBytes roster;
    long rosterSize = 0;
    std::vector<StandingBackup> generations;
};

// Reads the roster at rosterPath and its backups under the roster's shared lock, so that no write
// moves the generations on half-way (when another program holds the lock past lockPatience, they
// are read without it). Nothing that is no regular file is opened, and a link is never followed,
// as restore takes none. A roster that is no regular file, or a file that cannot be read, is a
// failure.
StandingBackups standingBackups(const std::filesystem::path& rosterPath,
                                std::chrono::milliseconds lockPatience = LOCK_PATIENCE);

// A backup generation that restore and diff can take, and when it was made.
struct BackupTime {
    int generation = 0;
    std::chrono::system_clock::time_point made{};
};

// The generations whose backup stands beside the roster at rosterPath as a regular file, newest
// first, each with its file's modification time: what the completion shows. The roster itself is
// not read.
std::vector<BackupTime> backupTimes(const std::filesystem::path& rosterPath);

}  // namespace varnok
