#include "commands/game_folder_lines.h"

#include <optional>

#include "base/file_probes.h"
#include "base/shell_words.h"
#include "commands/command_line.h"
#include "commands/command_messages.h"
#include "commands/command_refusal.h"
#include "roster/game_folder_search.h"

namespace varnok {
namespace {

// A game folder as the editor's argument on a shell's command line: after --, when it begins with
// a dash that would make it an option (a relative HOME gives such folders).
std::string folderArgument(const std::string& folder, const Charset& charset) {
    std::string argument = folder.starts_with('-') ? "-- " : "";
    return argument.append(shellQuoted(folder, charset));
}

// A game folder as -C's value: a name that begins with a dash is led by ./, which names the same
// folder, so that no parse can take it for an option.
std::string folderOption(const std::string& folder, const Charset& charset) {
    std::string named = folder.starts_with('-') ? "./" : "";
    return std::string("-C ").append(shellQuoted(named.append(folder), charset));
}

// Why the roster will not open, with the chmod that opens it quoted so that pasting it names that
// very roster.
std::string refusalText(const RosterRefusal& refusal, const Charset& charset) {
    if (refusal.chmodTarget.empty())
        return refusal.reason;
    return refusal.reason + " (chmod u+w " + folderArgument(refusal.chmodTarget.string(), charset) + ")";
}

// The command line that runs the editor on folder, or, with commandWords, that command there.
std::string commandLineFor(const std::string& folder, const std::vector<std::string>& commandWords,
                           const Charset& charset) {
    if (commandWords.empty())
        return std::string(PROGRAM_NAME) + " " + folderArgument(folder, charset);
    std::string line = std::string(PROGRAM_NAME) + " " + folderOption(folder, charset);
    for (const std::string& word : commandWords)
        line.append(" ").append(shellWord(word, charset));
    return line;
}

FoundGameFolders foldersFrom(const FolderSearchStart& start, const Environment& player, InterruptSource& interrupts) {
    return start.given ? gameFoldersBelow(absoluteFolder(start.dir), player, interrupts)
                       : playerGameFolders(player, interrupts);
}

}  // namespace

std::string absoluteFolder(const std::filesystem::path& dir) {
    std::filesystem::path shown = std::filesystem::absolute(dir).lexically_normal();
    if (shown.has_relative_path() && shown.filename().empty())
        shown = shown.parent_path();
    return shown.string();
}

std::string unopenedRosterLine(const std::filesystem::path& folder, const RosterRefusal& refusal,
                               const Charset& charset) {
    return std::string(PROGRAM_NAME) + ": " + absoluteFolder(folder) + ": " + refusalText(refusal, charset) +
           "; name the game folder: " + PROGRAM_NAME + " DIR or " + PROGRAM_NAME + " -C DIR";
}

std::vector<std::string> gameFolderCommandLines(const std::filesystem::path& refused, const FolderSearchStart& start,
                                                const std::vector<std::string>& commandWords, const Environment& player,
                                                const Charset& charset, InterruptSource& interrupts) {
    std::vector<std::string> lines;
    const std::optional<FileIdentity> refusedIdentity = identityAt(refused, Links::follow);
    for (const FoundGameFolders::Found& found : foldersFrom(start, player, interrupts).found) {
        if (lines.size() >= FOLDERS_NAMED_MOST)
            break;
        if (!refusedIdentity || identityAt(found.folder, Links::follow) != refusedIdentity)
            lines.push_back(commandLineFor(found.folder, commandWords, charset));
    }
    return lines;
}

bool holdsNoRoster(const std::filesystem::path& dir) { return namesIgnoringCase(dir, ROSTER_NAME).empty(); }

int endWithoutRoster(const GameFolder& folder, const RosterCommand& command, const Charset& charset) {
    // SIGINT ends a command where it stands: the search need not ask.
    NoInterrupts interrupts;
    std::vector<std::string> words{std::string(command.row->name)};
    words.insert(words.end(), command.typedWords.begin(), command.typedWords.end());
    const std::vector<std::string> lines =
        gameFolderCommandLines(folder.dir, {.dir = folder.dir, .given = command.gameFolderGiven}, words,
                               command.environment, charset, interrupts);
    const std::string missing = "there is no " + std::string(ROSTER_NAME) + " in " + absoluteFolder(folder.dir);
    return endWith(
        command, FILES_REFUSED_STATUS,
        missing + (lines.empty() ? "; no game folders found; name one with -C GAME_FOLDER" : "; game folders found:"),
        charset, lines);
}

}  // namespace varnok
