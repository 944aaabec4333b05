/*
 * Finds where DOSBox configuration files may lie and which host folders their mount lines may
 * name. The config text is cut into lines, a section header switches reading on or off, and each
 * mount line is split into words from which the folder word is picked. That word stays as written
 * until a separate step resolves it against a home folder or the configuration file's folder.
 * Nothing here checks that a resulting folder exists, so callers get candidates rather than
 * findings.
 */
#include "roster/dosbox_folders.h"

#include <algorithm>

#include "base/ascii_case.h"
#include "base/file_probes.h"

namespace varnok {
namespace {

// Counting '\r' as blank lets a file with CRLF line ends be read like any other, since lines are
// cut at '\n' alone and then trimmed.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view line) {
    while (!line.empty() && isBlank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && isBlank(line.back()))
        line.remove_suffix(1);
    return line;
}

// A word of a mount line; a quoted word is never an option, whatever it begins with.
struct LineWord {
    // The word's characters with the quote marks left out, so a path with blanks in it comes
    // through whole.
    std::string text;
    bool quoted = false;
};

// The words of line split at blanks, a "..." (without escapes) inside one word.
std::vector<LineWord> lineWords(std::string_view line) {
    std::vector<LineWord> words;
    bool inWord = false;
    bool inQuotes = false;
    for (char c : line) {
        if (!inQuotes && isBlank(c)) {
            inWord = false;
            continue;
        }
        // A word starts at its first character even when that is a quote mark, so "" gives an
        // empty word and still holds its place among the arguments. A quote that is never closed
        // runs on to the end of the line.
        if (!inWord) {
            words.push_back({});
            inWord = true;
        }
        if (c == '"') {
            inQuotes = !inQuotes;
            // One quote mark anywhere in a word marks the whole word as quoted.
            words.back().quoted = true;
        } else {
            words.back().text += c;
        }
    }
    return words;
}

// The options of MOUNT whose value is the word after them.
bool takesValue(std::string_view option) {
    for (std::string_view known : {"-t", "-label", "-size", "-freesize", "-usecd"})
        if (option == known)
            return true;
    return false;
}

// The folder word of one line of an [autoexec] section, if it is a mount line that mounts a folder.
std::optional<std::string> mountedFolderWord(std::string_view line) {
    std::vector<LineWord> words = lineWords(line);
    if (words.empty())
        return std::nullopt;
    std::string command = words.front().text;
    if (!words.front().quoted && command.starts_with('@'))
        command.erase(0, 1);
    if (asciiLowered(command) != "mount")
        return std::nullopt;
    // The words that are no options: the drive first, then the folder. A lone "-" counts among
    // them, being too short for an option.
    std::vector<std::string> left;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i].quoted || !words[i].text.starts_with('-') || words[i].text.size() < 2) {
            left.push_back(words[i].text);
            continue;
        }
        const std::string option = asciiLowered(words[i].text);
        // Options are looked at wherever they stand, so -u after the drive also makes the line
        // mount nothing.
        if (option == "-u")
            return std::nullopt;
        // The value has to be skipped with its option: in "mount -t iso d /discs", "iso" would
        // otherwise count as the drive and "d" as the folder.
        if (takesValue(option))
            ++i;
    }
    if (left.size() < 2)
        return std::nullopt;
    return left[1];
}

// A section header "[name]": the name in lower case; nothing for any other line.
std::optional<std::string> sectionName(std::string_view line) {
    // Brackets with nothing between them pass as well and give an empty name, which still ends the
    // section before it.
    if (line.size() < 2 || line.front() != '[' || line.back() != ']')
        return std::nullopt;
    return asciiLowered(trimmed(line.substr(1, line.size() - 2)));
}

// path without the . and .. it can lose and without a separator at its end.
std::filesystem::path tidied(const std::filesystem::path& path) {
    std::filesystem::path normal = path.lexically_normal();
    // lexically_normal keeps a separator at the end, which shows as an empty filename: "/games/"
    // becomes "/games" here. The root has no relative part and is left as it is.
    if (normal.has_relative_path() && normal.filename().empty())
        normal = normal.parent_path();
    return normal;
}

// The home folder a word's leading ~ or ~user names, and the rest of the word after it.
std::optional<std::filesystem::path> tildeHome(const std::string& word, const std::filesystem::path& home,
                                               UserHomeLookup userHome, std::string& rest) {
    // For "~ann/games" the user is "ann" and rest is "games"; for a bare "~" both are empty. The
    // result is empty when the home folder is not known.
    const std::size_t slash = word.find('/');
    const std::string user = word.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    rest = slash == std::string::npos ? std::string() : word.substr(slash + 1);
    if (user.empty())
        return home.empty() ? std::nullopt : std::optional(home);
    return userHome(user);
}

}  // namespace

std::vector<std::string> mountedFolderWords(std::string_view configText) {
    std::vector<std::string> folders;
    bool inAutoexec = false;
    // The bound takes in the text's size so that a last line without a newline is read too; start
    // then moves past the size and ends the loop.
    for (std::size_t start = 0; start <= configText.size();) {
        std::size_t end = configText.find('\n', start);
        if (end == std::string_view::npos)
            end = configText.size();
        const std::string_view line = trimmed(configText.substr(start, end - start));
        start = end + 1;
        if (const std::optional<std::string> section = sectionName(line)) {
            // Each header sets this anew, so lines count again if a second [autoexec] section
            // follows another one.
            inAutoexec = *section == "autoexec";
            continue;
        }
        if (!inAutoexec || line.empty() || line.front() == '#' || line.front() == '%')
            continue;
        if (std::optional<std::string> folder = mountedFolderWord(line))
            folders.push_back(std::move(*folder));
    }
    return folders;
}

std::vector<std::filesystem::path> mountedFolderPaths(const std::string& word,
                                                      const std::filesystem::path& configFolder,
                                                      const std::filesystem::path& home, UserHomeLookup userHome) {
    if (word.empty())
        return {};
    if (word.front() == '~') {
        std::string rest;
        const std::optional<std::filesystem::path> base = tildeHome(word, home, userHome, rest);
        if (!base)
            return {};
        // With an empty rest the join leaves a separator at the end, which tidied takes off.
        return {tidied(*base / rest)};
    }
    const std::filesystem::path path(word);
    if (path.is_absolute())
        return {tidied(path)};
    std::vector<std::filesystem::path> tried{tidied(configFolder / path)};
    // Both paths are compared in tidied form, so a configuration file lying in the home folder
    // itself gives one candidate and not the same one twice.
    if (!home.empty() && tidied(home / path) != tried.front())
        tried.push_back(tidied(home / path));
    return tried;
}

std::vector<std::filesystem::path> configFilesIn(const std::filesystem::path& dir, std::string_view prefix) {
    std::vector<std::string> names = namesStartingWith(dir, prefix);
    std::erase_if(names, [](const std::string& name) { return !name.ends_with(".conf"); });
    // Sorting makes the search order the same on each run, whatever order the directory yields its
    // names in.
    std::ranges::sort(names);
    std::vector<std::filesystem::path> files;
    for (const std::string& name : names)
        files.push_back(dir / name);
    return files;
}

std::vector<std::filesystem::path> dosboxConfigFiles(const Environment& player) {
    const std::filesystem::path home(player.home);
    const std::filesystem::path configHome(player.configHome);
    std::vector<std::filesystem::path> files;
    if (!home.empty())
        files = configFilesIn(home / ".dosbox", "dosbox-");
    std::vector<std::filesystem::path> stagingFolders;
    // A configHome that is set takes the place of ~/.config, while the Flatpak folder hangs on
    // home alone and is added beside either.
    if (!configHome.empty())
        stagingFolders.push_back(configHome / "dosbox");
    else if (!home.empty())
        stagingFolders.push_back(home / ".config" / "dosbox");
    if (!home.empty())
        stagingFolders.push_back(home / ".var/app/io.github.dosbox-staging/config/dosbox");
    // These names are fixed and go in without a look at the disk, unlike the DOSBox 0.74 and
    // DOSBox-X files, which are found by listing their folders.
    for (const std::filesystem::path& folder : stagingFolders)
        for (const char* name : {"dosbox-staging.conf", "dosbox-staging-git.conf"})
            files.push_back(folder / name);
    // Only an absolute configHome counts for DOSBox-X; a relative or empty one falls back to
    // ~/.config, if home is known.
    if (configHome.is_absolute())
        std::ranges::copy(configFilesIn(configHome / "dosbox-x", "dosbox-x"), std::back_inserter(files));
    else if (!home.empty())
        std::ranges::copy(configFilesIn(home / ".config" / "dosbox-x", "dosbox-x"), std::back_inserter(files));
    return files;
}

}  // namespace varnok
