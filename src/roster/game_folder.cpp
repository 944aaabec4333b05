#include "roster/game_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnok {

bool opensForReadWrite(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool phoenixLineShown(const GameFolder& folder) {
    int fd = ::open(simulationPath(folder).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    bool shown = ::fstat(fd, &status) == 0 && status.st_size > PHOENIX_PROBE_SIZE;
    ::close(fd);
    return shown;
}

} // namespace varnok
