#include "exchange/exchange_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "console/failure.h"

void ensureExchangeFile(const GameFolder& folder) {
    const std::string path = exchangePath(folder).string();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a file that is not there is created: one that exists but cannot be read keeps its entries.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            return;
        if (fd < 0)
            failWithErrno("create", path);
    }
    if (::close(fd) != 0)
        failWithErrno("close", path);
}
