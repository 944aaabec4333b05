/*
 * Moves bytes between memory and the standard descriptors, regular files or FIFOs. Each input
 * becomes a PiecewiseInput, which nextPiece drains one read at a time and wholeInput gathers until
 * a piece comes back empty. The budget in left shrinks with each read and drops to 0 at the
 * input's end, so an empty piece is final. keepStandardDescriptorsTaken has to run before other
 * files are opened, since a new file takes the lowest free descriptor.
 */
#include "base/standard_streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "base/checked_file.h"
#include "base/failure.h"
#include "base/system_calls.h"

namespace varnok {
namespace {

constexpr std::size_t READ_CHUNK = 64 * 1024;

// regular starts false and only regularFileInPieces sets it, so standard input redirected from a
// file still counts as not regular.
PiecewiseInput inPieces(std::optional<CheckedFile> file, int fd, std::string name, std::size_t most) {
    return {.file = std::move(file), .fd = fd, .name = std::move(name), .left = most, .piece = {}, .regular = false};
}

bool isFifo(const std::filesystem::path& path) {
    struct stat status {};
    // A failed stat gives false too, which leaves a missing path to the regular-file opening.
    return ::stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// The FIFO at path, opened to be read as cat reads one: its writer is waited for.
CheckedFile openFifoToRead(const std::filesystem::path& path) {
    CheckedFile file = openCheckedFile(path, O_RDONLY);
    struct stat status {};
    // The open descriptor is examined, not the path again: the path may have come to name
    // something else since isFifo looked.
    if (::fstat(file.fd, &status) != 0)
        failWithErrno("examine", file.path);
    if (!S_ISFIFO(status.st_mode))
        failIo(EINVAL, "cannot read " + file.path + ": it is not a regular file");
    return file;
}

}  // namespace

std::string wholeInput(PiecewiseInput input) {
    std::string text;
    // Each piece is a view of input's own buffer, which the next read overwrites, so it is
    // appended first.
    for (std::string_view piece; !(piece = nextPiece(input)).empty();)
        text += piece;
    // Standard input has no file here, so its descriptor stays open.
    if (input.file)
        closeFile(*input.file);
    return text;
}

void writeStandardOutput(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = retryInterrupted([&] { return ::write(STDOUT_FILENO, text.data(), text.size()); });
        // EPIPE is seen here only while SIGPIPE is ignored or blocked; otherwise the signal ends
        // the process first.
        if (written < 0 && errno == EPIPE)
            throw StandardOutputGone(EPIPE, "cannot write standard output (Broken pipe)");
        // errno means something only after a negative result. A result of 0 must fail as well, or
        // the loop would never end.
        if (written <= 0)
            failWithError(written < 0 ? errno : WRITE_TOOK_NOTHING, "write", "standard output");
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::string readRegularFileUpTo(const std::filesystem::path& path, std::size_t most) {
    return wholeInput(regularFileInPieces(path, most));
}

PiecewiseInput standardInputInPieces(std::size_t most) {
    return inPieces(std::nullopt, STDIN_FILENO, "standard input", most);
}

PiecewiseInput regularFileInPieces(const std::filesystem::path& path, std::size_t most) {
    CheckedFile file = openRegularFileToRead(path);
    // The descriptor and the name are copied out before file is moved from.
    const int fd = file.fd;
    std::string name = file.path;
    PiecewiseInput input = inPieces(std::move(file), fd, std::move(name), most);
    input.regular = true;
    return input;
}

PiecewiseInput namedInputInPieces(const std::filesystem::path& path, std::size_t most) {
    // A file really named "-" can still be reached as "./-".
    if (path == "-")
        return standardInputInPieces(most);
    if (!isFifo(path))
        return regularFileInPieces(path, most);
    CheckedFile file = openFifoToRead(path);
    const int fd = file.fd;
    std::string name = file.path;
    return inPieces(std::move(file), fd, std::move(name), most);
}

std::string_view nextPiece(PiecewiseInput& input) {
    if (input.left == 0)
        return {};
    // With 100000 bytes left, a full first read takes 65536 and the next asks for 34464. The size
    // is never 0 here, so a read that returns 0 does mean the end.
    input.piece.resize(std::min(READ_CHUNK, input.left));
    const ssize_t got = retryInterrupted([&] { return ::read(input.fd, input.piece.data(), input.piece.size()); });
    if (got < 0)
        failWithErrno("read", input.name);
    // Nothing is read past the end, which a terminal would wait for again.
    input.left = got == 0 ? 0 : input.left - static_cast<std::size_t>(got);
    // The view holds only until the next call on the same input.
    return {input.piece.data(), static_cast<std::size_t>(got)};
}

void keepStandardDescriptorsTaken() {
    // Going upwards matters: the descriptors below fd are taken by then, so open fills fd itself.
    // A failed open ends the loop quietly.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (::fcntl(fd, F_GETFD) == -1 && ::open("/dev/null", fd == STDIN_FILENO ? O_RDWR : O_RDONLY) == -1)
            return;
}

}  // namespace varnok
