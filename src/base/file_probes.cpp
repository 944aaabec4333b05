#include "base/file_probes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace varnok {

FileKind fileKindAt(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT ? FileKind::missing : FileKind::unknown;
    if (S_ISREG(status.st_mode))
        return FileKind::regular;
    return S_ISDIR(status.st_mode) ? FileKind::folder : FileKind::other;
}

int createNewFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    return ::close(fd) == 0 ? 0 : errno;
}

bool mayRead(const std::filesystem::path& path) { return ::access(path.c_str(), R_OK) == 0; }

namespace {

constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

bool sameIgnoringCase(std::string_view one, std::string_view other) {
    return std::ranges::equal(one, other, [](char a, char b) { return asciiLower(a) == asciiLower(b); });
}

std::vector<std::string> namesIgnoringCase(const std::filesystem::path& dir, std::string_view name) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(dir, error), end; !error && entry != end; entry.increment(error)) {
        std::string found = entry->path().filename().string();
        if (sameIgnoringCase(found, name))
            names.push_back(std::move(found));
    }
    return names;
}

} // namespace varnok
