#include "roster/roster_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/failure.h"

void openRosterFile(RosterFile& file, const std::filesystem::path& path) { openFile(file, path, O_RDWR); }

void closeRosterFile(RosterFile& file) { closeFile(file); }

long rosterFileSize(const RosterFile& file) {
    struct stat status {};
    if (::fstat(file.fd, &status) != 0)
        failWithErrno("examine", file.path);
    return static_cast<long>(status.st_size);
}

void syncRosterFile(RosterFile& file) {
    if (::fsync(file.fd) != 0)
        failWithErrno("flush", file.path);
}

std::uint8_t readByteAt(const RosterFile& file, long position) {
    unsigned char byte = 0;
    ssize_t got = 0;
    do {
        got = ::pread(file.fd, &byte, 1, position);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        failWithErrno("read", file.path);
    if (got == 0)
        failIo(READ_PAST_END, file.path + " ends before byte " + std::to_string(position));
    return byte;
}

std::uint16_t readWordAt(const RosterFile& file, long position) {
    std::uint16_t low = readByteAt(file, position);
    std::uint16_t high = readByteAt(file, position + 1);
    return static_cast<std::uint16_t>(low | (high << 8));
}

void writeByteAt(const RosterFile& file, long position, std::uint8_t byte) {
    ssize_t put = 0;
    do {
        errno = 0;
        put = ::pwrite(file.fd, &byte, 1, position);
    } while (put < 0 && errno == EINTR);
    if (put < 0)
        failWithErrno("write", file.path);
    if (put != 1)
        failIo(WRITE_INCOMPLETE, "cannot write byte " + std::to_string(position) + " of " + file.path);
}

void writeWordAt(const RosterFile& file, long position, std::uint16_t word) {
    writeByteAt(file, position, static_cast<std::uint8_t>(word & 0xFF));
    writeByteAt(file, position + 1, static_cast<std::uint8_t>(word >> 8));
}
