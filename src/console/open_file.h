#pragma once
// A file opened for the editor's own transfers, every failure of which stops the program.
#include <filesystem>
#include <string>

// An open file descriptor and its path; closed with a check by closeFile, or quietly while a
// failure unwinds.
struct OpenFile {
    int fd = -1;
    std::string path;
    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile();
};

// Opens path with the open(2) flags (a file created gets mode 0666 less the umask).
void openFile(OpenFile& file, const std::filesystem::path& path, int flags);
void closeFile(OpenFile& file);
