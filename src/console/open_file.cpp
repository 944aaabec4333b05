/*
 * Opens and closes a file descriptor held by an OpenFile, reporting a failed open or checked close
 * through failWithErrno, while the destructor closes without a check.
 */
#include "console/open_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "console/failure.h"

OpenFile::~OpenFile() {
    if (fd >= 0)
        ::close(fd);
}

void openFile(OpenFile& file, const std::filesystem::path& path, int flags) {
    file.path = path.string();
    file.fd = ::open(file.path.c_str(), flags | O_CLOEXEC, 0666);
    if (file.fd < 0)
        failWithErrno((flags & O_CREAT) != 0 ? "create" : "open", file.path);
}

void closeFile(OpenFile& file) {
    int fd = file.fd;
    // Cleared before the close, so the destructor does not close the same number again if this
    // close fails.
    file.fd = -1;
    if (::close(fd) != 0)
        failWithErrno("close", file.path);
}
