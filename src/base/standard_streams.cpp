#include "base/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "base/checked_file.h"
#include "base/failure.h"
#include "base/system_calls.h"

namespace varnok {
namespace {

constexpr std::size_t READ_CHUNK = 64 * 1024;

std::string readUpTo(int fd, const std::string& name, std::size_t most) {
    std::string text;
    std::array<char, READ_CHUNK> chunk{};
    while (text.size() < most) {
        const ssize_t got =
            retryInterrupted([&] { return ::read(fd, chunk.data(), std::min(chunk.size(), most - text.size())); });
        if (got < 0)
            failWithErrno("read", name);
        if (got == 0)
            return text;
        text.append(chunk.data(), static_cast<std::size_t>(got));
    }
    return text;
}

}  // namespace

void writeStandardOutput(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = retryInterrupted([&] { return ::write(STDOUT_FILENO, text.data(), text.size()); });
        if (written <= 0)
            failWithError(written < 0 ? errno : WRITE_TOOK_NOTHING, "write", "standard output");
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::string readStandardInputUpTo(std::size_t most) { return readUpTo(STDIN_FILENO, "standard input", most); }

std::string readRegularFileUpTo(const std::filesystem::path& path, std::size_t most) {
    CheckedFile file = openRegularFileToRead(path);
    std::string text = readUpTo(file.fd, file.path, most);
    closeFile(file);
    return text;
}

void keepStandardDescriptorsTaken() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (::fcntl(fd, F_GETFD) == -1 && ::open("/dev/null", fd == STDIN_FILENO ? O_RDWR : O_RDONLY) == -1)
            return;
}

}  // namespace varnok
