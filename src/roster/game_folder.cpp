#include "roster/game_folder.h"

#include <fcntl.h>

#include "base/checked_file.h"

namespace varnok {

bool isRosterBackupName(std::string_view name) {
    const GameFolder anywhere{};
    for (int generation = 0; generation < BACKUP_GENERATIONS; ++generation)
        if (name == rosterBackupPath(anywhere, generation).filename().string())
            return true;
    const std::string temporaryPrefix = backupTemporaryPrefix(anywhere);
    return name.starts_with(temporaryPrefix) && name.size() == temporaryPrefix.size() + UNIQUE_SUFFIX_SIZE;
}

bool opensForReadWrite(const std::filesystem::path& path) { return opensWith(path, O_RDWR); }

bool phoenixLineShown(const GameFolder& folder) {
    const std::optional<long> size = sizeWhenOpened(simulationPath(folder), O_RDWR);
    return size && *size > PHOENIX_PROBE_SIZE;
}

} // namespace varnok
