#pragma once
// The process's current directory set to a folder for a test, as when a player starts the editor
// there.
#include <filesystem>

// Makes dir the current directory while it lives, then goes back to the one before.
struct WorkingDirectory {
    std::filesystem::path before = std::filesystem::current_path();
    explicit WorkingDirectory(const std::filesystem::path& dir) { std::filesystem::current_path(dir); }
    ~WorkingDirectory() { std::filesystem::current_path(before); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;
};
