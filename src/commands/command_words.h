#pragma once
// The words the commands share: slot numbers, backup generations, --no-backup and --dry-run.
#include <string>

namespace CLI {
class App;
}

namespace varnok {

// The slot (0 to 5) a word names, 1 to 6; a usage error for any other word.
int slotOfWord(const std::string& word);
// The backup generation a word names, 0 (the newest) to 9; a usage error for any other word.
int generationOfWord(const std::string& word);
// Declares --no-backup, for a command that writes, on noBackup.
void addNoBackup(CLI::App& app, bool& noBackup);
// Declares --dry-run, for a command that writes, on dryRun.
void addDryRun(CLI::App& app, bool& dryRun);

}  // namespace varnok
