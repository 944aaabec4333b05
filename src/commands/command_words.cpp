#include "commands/command_words.h"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "commands/command_rows.h"
#include "roster/roster_backup.h"
#include "roster/roster_layout.h"

namespace varnok {
namespace {

constexpr int FIRST_SLOT_NUMBER = 1;
constexpr int LAST_SLOT_NUMBER = FIRST_SLOT_NUMBER + SLOT_COUNT - 1;

// A word that must be a number from first to last: what names the number ("slot") in the usage
// error of a word that is none.
int numberOfWord(const std::string& word, const std::string& what, int first, int last) {
    if (word.empty() || word.size() > 9 ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw CommandUsage("'" + word + "' is not a " + what + " number");
    const int number = std::stoi(word);
    if (number < first || number > last)
        throw CommandUsage("there is no " + what + " " + word + " (" + what + "s are " + std::to_string(first) +
                           " to " + std::to_string(last) + ")");
    return number;
}

}  // namespace

int slotOfWord(const std::string& word) {
    return numberOfWord(word, "slot", FIRST_SLOT_NUMBER, LAST_SLOT_NUMBER) - FIRST_SLOT_NUMBER;
}

int generationOfWord(const std::string& word) { return numberOfWord(word, "backup", 0, BACKUP_GENERATIONS - 1); }

void addNoBackup(CLI::App& app, bool& noBackup) {
    app.add_flag("--no-backup", noBackup, "write even when roster.dat.bak cannot be made");
}

void addDryRun(CLI::App& app, bool& dryRun) {
    app.add_flag("--dry-run", dryRun, "print what would change, as diff does, and write nothing");
}

}  // namespace varnok
