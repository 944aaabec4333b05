// The completion scripts in the real bash, zsh and fish, as a player meets them: a Tab after a
// folder, a file, a label or a backup, on a game folder with a blank in its name. bash and zsh run
// interactively, and show the line the Tab left; fish lists its candidates (complete -C).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "e2e/pty_session.h"
#include "support/scripted_session.h"

namespace {

const std::filesystem::path BINARY_FOLDER = std::filesystem::path(VARNOK_BINARY).parent_path();

// The shell on PATH; a missing one fails the test, since scripts/install-deps installs it.
std::string shellOnPath(const std::string& name) {
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    for (std::string folder; std::getline(path, folder, ':');)
        if (std::filesystem::exists(std::filesystem::path(folder) / name))
            return (std::filesystem::path(folder) / name).string();
    ADD_FAILURE() << name << " is missing (scripts/install-deps installs it)";
    return name;
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A home folder, where the shells start, holding a roster with backup 7 and the game folder
// "my game" with a roster in capitals and its backup 4 (a lower-case roster.dat.bak.2 beside it
// is a backup of no roster there), and the JSON file "my pilots.json".
struct CompletionFolders {
    TempFolder root;
    std::filesystem::path home = root / "home";
    std::filesystem::path game = home / "my game";

    CompletionFolders() {
        std::filesystem::create_directories(game);
        const std::string roster(1740, '\0');
        for (const char* name : {"roster.dat", "roster.dat.bak.7"})
            writeFile(home / name, roster);
        for (const char* name : {"ROSTER.DAT", "ROSTER.DAT.bak.4", "roster.dat.bak.2"})
            writeFile(game / name, roster);
        writeFile(home / "my pilots.json", "{}");
    }
};

// A typed line and the line a Tab leaves.
struct TabCase {
    std::string typed;
    std::string completed;
};

// What bash and zsh make of each line: quoted as file names are, ~ kept, backups looked up.
const std::vector<TabCase> TAB_CASES = {
    {"varnok-roster -C my", "varnok-roster -C my\\ game/"},
    {"varnok-roster -C ~/my", "varnok-roster -C ~/my\\ game/"},
    {"varnok-roster my", "varnok-roster my\\ game/"},
    {"varnok-roster apply my\\ p", "varnok-roster apply my\\ pilots.json "},
    {"varnok-roster diff my\\ g", "varnok-roster diff my\\ game/"},
    {"varnok-roster set 2 insignia=Cob", "varnok-roster set 2 insignia=Cobra\\ with\\ wings "},
    {"varnok-roster set 1 wingmen.B.rank=MA", "varnok-roster set 1 wingmen.B.rank=MAJ "},
    {"varnok-roster restore ", "varnok-roster restore 7 "},
    {"varnok-roster -C my\\ game restore ", "varnok-roster -C my\\ game restore 4 "},
    {"varnok-roster -C ~/\"my game\" diff --backup ", "varnok-roster -C ~/\"my game\" diff --backup 4 "},
};

// The line the session's shell shows between < and > once it has printed it.
std::string shownLine(PtySession& session) {
    std::string line;
    const bool shown = session.waitUntil([&] {
        for (int row = 1; row <= 25; ++row)
            if (std::string text = session.rowText(row); text.starts_with("<") && text.ends_with(">")) {
                line = text.substr(1, text.size() - 2);
                return true;
            }
        return false;
    });
    EXPECT_TRUE(shown) << session.screenText();
    return line;
}

// Types each case's line and a Tab into an interactive shell, then Ctrl-T, which the rc file binds
// to printing the line; then empties the line and clears the screen for the next.
void expectTabCompletions(const CompletionFolders& folders, const PtyOptions& shell) {
    PtySession session(folders.home, shell);
    ASSERT_TRUE(session.waitForText("ready$")) << session.screenText();
    for (const TabCase& c : TAB_CASES) {
        SCOPED_TRACE(c.typed);
        session.send(c.typed + "\t\x14");
        EXPECT_EQ(shownLine(session), c.completed);
        session.send("\x15\x0c");
        ASSERT_TRUE(session.waitUntil([&] {
            return session.rowHolding("<") == 0 && session.rowHolding("ready$") == 1;
        })) << session.screenText();
    }
}

PtyOptions shellOptions(const CompletionFolders& folders, const std::string& shell, std::vector<std::string> arguments,
                        std::vector<std::string> environment) {
    environment.push_back("HOME=" + folders.home.string());
    environment.push_back("PATH=" + BINARY_FOLDER.string() + ":" + std::getenv("PATH"));
    return {.columns = 200, .binary = shellOnPath(shell), .environment = environment, .arguments = arguments};
}

}  // namespace

TEST(ShellCompletion, BashQuotesFoldersFilesAndLabelsAndOffersTheBackupsThatExist) {
    CompletionFolders folders;
    const std::filesystem::path rc = folders.root / "bashrc";
    writeFile(rc, "PS1='ready$ '\nunset HISTFILE\nsource '" VARNOK_BASH_COMPLETION "'\n"
                  "bind -x '\"\\C-t\": printf \"\\n<%s>\\n\" \"$READLINE_LINE\"'\n");
    expectTabCompletions(folders, shellOptions(folders, "bash", {"--noprofile", "--rcfile", rc.string(), "-i"}, {}));
}

TEST(ShellCompletion, ZshQuotesFoldersFilesAndLabelsAndOffersTheBackupsThatExist) {
    CompletionFolders folders;
    // Where zsh looks first for a completion function: the one built, rather than one installed.
    const std::filesystem::path functions = folders.root / "functions";
    std::filesystem::create_directories(functions);
    std::filesystem::copy_file(VARNOK_ZSH_COMPLETION, functions / "_varnok-roster");
    writeFile(folders.root / ".zshrc", "PS1='ready$ '\nfpath=('" + functions.string() +
                                           "' $fpath)\nautoload -U compinit && compinit -u -D\n"
                                           "show-line() { print -r -- $'\\n'\"<$BUFFER>\" }\n"
                                           "zle -N show-line\nbindkey '^T' show-line\n");
    expectTabCompletions(
        folders, shellOptions(folders, "zsh", {"--no-globalrcs", "-i"}, {"ZDOTDIR=" + folders.root.dir.string()}));
}

TEST(ShellCompletion, FishOffersFoldersFilesLabelsAndTheBackupsThatExist) {
    struct Case {
        std::string typed;
        std::vector<std::string> candidates;
    };
    const std::vector<Case> cases = {
        {"varnok-roster -C my", {"my game/"}},
        {"varnok-roster -C ~/my", {"~/my game/"}},
        {"varnok-roster apply my\\ p", {"my pilots.json"}},
        {"varnok-roster set 2 insignia=Cob", {"insignia=Cobra with wings"}},
        {"varnok-roster set 2 rank=C", {"rank=COL", "rank=CPT"}},
        {"varnok-roster restore ", {"7"}},
        {"varnok-roster -C 'my game' restore ", {"4"}},
        {"varnok-roster -C ~/my\\ game diff --backup ", {"4"}},
    };
    CompletionFolders folders;
    // Where fish looks first for the script of a command: the one built, rather than one installed.
    const std::filesystem::path scripts = std::filesystem::path(VARNOK_FISH_COMPLETION).parent_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        PtySession session(
            folders.home,
            shellOptions(
                folders, "fish",
                {"--no-config", "-c", "set fish_complete_path $argv[1] $fish_complete_path; complete -C $argv[2]",
                 scripts.string(), c.typed},
                {"XDG_CONFIG_HOME=" + folders.root.dir.string(), "XDG_DATA_HOME=" + folders.root.dir.string()}));
        ASSERT_EQ(session.waitForExit(), 0);
        // One candidate a line, its description after a tab.
        std::vector<std::string> candidates;
        std::istringstream lines(session.output());
        for (std::string line; std::getline(lines, line);)
            if (std::string candidate = line.substr(0, line.find_first_of("\t\r")); !candidate.empty())
                candidates.push_back(candidate);
        std::sort(candidates.begin(), candidates.end());
        EXPECT_EQ(candidates, c.candidates);
    }
}
