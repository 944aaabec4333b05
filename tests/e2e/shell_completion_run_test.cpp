// The completion scripts in the real bash, zsh and fish, as a player meets them: a Tab after a
// folder, a file, a label or a backup, on a game folder with a blank in its name, and on folders
// whose names hold the shells' operators, expansions and quotes. bash and zsh run interactively,
// and show the line the Tab left; fish lists its candidates (complete -C).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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
// is a backup of no roster there), and the JSON file "my pilots.json". Beside them, the folder
// "odd", holding no roster, holds game folders with odd names, each with a roster and its own
// backup 1 to 5, and a game folder named __backups with backup 9, which a completion that let an
// empty folder word drop would start the editor in.
struct CompletionFolders {
    TempFolder root;
    std::filesystem::path home = root / "home";
    std::filesystem::path game = home / "my game";
    std::filesystem::path odd = home / "odd";

    CompletionFolders() {
        std::filesystem::create_directories(game);
        const std::string roster(1740, '\0');
        for (const char* name : {"roster.dat", "roster.dat.bak.7"})
            writeFile(home / name, roster);
        for (const char* name : {"ROSTER.DAT", "ROSTER.DAT.bak.4", "roster.dat.bak.2"})
            writeFile(game / name, roster);
        writeFile(home / "my pilots.json", "{}");
        const std::vector<std::pair<std::string, std::string>> oddGames = {
            {"a(b)c$d;e&f|g<h>i{j", "1"}, {"$(touch PWNED)", "2"}, {"`touch PWNED`", "3"}, {"$HOME", "4"},
            {"it's here", "5"},           {"__backups", "9"}};
        for (const auto& [name, backup] : oddGames) {
            std::filesystem::create_directories(odd / name);
            writeFile(odd / name / "roster.dat", roster);
            writeFile(odd / name / ("roster.dat.bak." + backup), roster);
        }
    }

    // The files a completion must never make: one a command in a folder word would touch, and
    // the editor's own file, which shows it was started.
    std::vector<std::string> strayFiles() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root.dir)) {
            std::string name = entry.path().filename().string();
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            if (name.starts_with("pwned") || name == "vnokwing.dat")
                found.push_back(entry.path().string());
        }
        return found;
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

// Typed in "odd": a folder word is read as the shell would pass it on, with nothing in it run. An
// empty one stays a word, and a word that would run a command offers nothing: neither leaves
// the line changed.
const std::vector<TabCase> ODD_TAB_CASES = {
    {R"#(varnok-roster -C a\(b\)c\$d\;e\&f\|g\<h\>i\{j restore )#",
     R"#(varnok-roster -C a\(b\)c\$d\;e\&f\|g\<h\>i\{j restore 1 )#"},
    {R"#(varnok-roster -C 'a(b)c$d;e&f|g<h>i{j' restore )#", R"#(varnok-roster -C 'a(b)c$d;e&f|g<h>i{j' restore 1 )#"},
    {R"#(varnok-roster -C "a(b)c\$d;e&f|g<h>i{j" diff --backup )#",
     R"#(varnok-roster -C "a(b)c\$d;e&f|g<h>i{j" diff --backup 1 )#"},
    {R"#(varnok-roster -C '$(touch PWNED)' restore )#", R"#(varnok-roster -C '$(touch PWNED)' restore 2 )#"},
    {R"#(varnok-roster -C \`touch\ PWNED\` restore )#", R"#(varnok-roster -C \`touch\ PWNED\` restore 3 )#"},
    {R"#(varnok-roster -C '$HOME' restore )#", R"#(varnok-roster -C '$HOME' restore 4 )#"},
    {R"#(varnok-roster -C it\'s\ here restore )#", R"#(varnok-roster -C it\'s\ here restore 5 )#"},
    {R"#(varnok-roster -C "it's here" restore )#", R"#(varnok-roster -C "it's here" restore 5 )#"},
    {R"#(varnok-roster -C '' restore )#", R"#(varnok-roster -C '' restore )#"},
    {R"#(varnok-roster -C "" diff --backup )#", R"#(varnok-roster -C "" diff --backup )#"},
    {R"#(varnok-roster -C $(touch PWNED1) restore )#", R"#(varnok-roster -C $(touch PWNED1) restore )#"},
    {R"#(varnok-roster -C `touch PWNED1` restore )#", R"#(varnok-roster -C `touch PWNED1` restore )#"},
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

// Types each case's line and a Tab into an interactive shell started in folder, then Ctrl-T, which
// the rc file binds to printing the line; then empties the line and clears the screen for the next.
void expectTabCompletions(const std::filesystem::path& folder, const std::vector<TabCase>& cases,
                          const PtyOptions& shell) {
    PtySession session(folder, shell);
    ASSERT_TRUE(session.waitForText("ready$")) << session.screenText();
    for (const TabCase& c : cases) {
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

// An interactive zsh with the built completion function, and ^T bound to printing the line.
PtyOptions zshOptions(const CompletionFolders& folders, std::vector<std::string> environment = {}) {
    // Where zsh looks first for a completion function: the one built, rather than one installed.
    const std::filesystem::path functions = folders.root / "functions";
    std::filesystem::create_directories(functions);
    std::filesystem::copy_file(VARNOK_ZSH_COMPLETION, functions / "_varnok-roster",
                               std::filesystem::copy_options::overwrite_existing);
    writeFile(folders.root / ".zshrc", "PS1='ready$ '\nfpath=('" + functions.string() +
                                           "' $fpath)\nautoload -U compinit && compinit -u -D\n"
                                           "show-line() { print -r -- $'\\n'\"<$BUFFER>\" }\n"
                                           "zle -N show-line\nbindkey '^T' show-line\n");
    environment.push_back("ZDOTDIR=" + folders.root.dir.string());
    return shellOptions(folders, "zsh", {"--no-globalrcs", "-i"}, environment);
}

// fish's candidates for the typed line, one a line, each description after a tab.
std::string fishCandidates(const CompletionFolders& folders, const std::filesystem::path& folder,
                           const std::string& typed, std::vector<std::string> environment = {}) {
    // Where fish looks first for the script of a command: the one built, rather than one installed.
    const std::filesystem::path scripts = std::filesystem::path(VARNOK_FISH_COMPLETION).parent_path();
    environment.push_back("XDG_CONFIG_HOME=" + folders.root.dir.string());
    environment.push_back("XDG_DATA_HOME=" + folders.root.dir.string());
    PtySession session(
        folder,
        shellOptions(folders, "fish",
                     {"--no-config", "-c", "set fish_complete_path $argv[1] $fish_complete_path; complete -C $argv[2]",
                      scripts.string(), typed},
                     environment));
    EXPECT_EQ(session.waitForExit(), 0);
    return session.output();
}

}  // namespace

TEST(ShellCompletion, BashQuotesFoldersFilesAndLabelsAndOffersTheBackupsThatExist) {
    CompletionFolders folders;
    const std::filesystem::path rc = folders.root / "bashrc";
    writeFile(rc, "PS1='ready$ '\nunset HISTFILE\nsource '" VARNOK_BASH_COMPLETION "'\n"
                  "bind -x '\"\\C-t\": printf \"\\n<%s>\\n\" \"$READLINE_LINE\"'\n");
    const PtyOptions bash = shellOptions(folders, "bash", {"--noprofile", "--rcfile", rc.string(), "-i"}, {});
    expectTabCompletions(folders.home, TAB_CASES, bash);
    expectTabCompletions(folders.odd, ODD_TAB_CASES, bash);
    EXPECT_EQ(folders.strayFiles(), std::vector<std::string>{});
}

TEST(ShellCompletion, ZshQuotesFoldersFilesAndLabelsAndOffersTheBackupsThatExist) {
    CompletionFolders folders;
    const PtyOptions zsh = zshOptions(folders);
    expectTabCompletions(folders.home, TAB_CASES, zsh);
    expectTabCompletions(folders.odd, ODD_TAB_CASES, zsh);
    EXPECT_EQ(folders.strayFiles(), std::vector<std::string>{});
}

TEST(ShellCompletion, FishOffersFoldersFilesLabelsAndTheBackupsThatExist) {
    struct Case {
        bool inOdd;
        std::string typed;
        std::vector<std::string> candidates;
    };
    const std::vector<Case> cases = {
        {false, "varnok-roster -C my", {"my game/"}},
        {false, "varnok-roster -C ~/my", {"~/my game/"}},
        {false, "varnok-roster apply my\\ p", {"my pilots.json"}},
        {false, "varnok-roster set 2 insignia=Cob", {"insignia=Cobra with wings"}},
        {false, "varnok-roster set 2 rank=C", {"rank=COL", "rank=CPT"}},
        {false, "varnok-roster restore ", {"7"}},
        {false, "varnok-roster -C 'my game' restore ", {"4"}},
        {false, "varnok-roster -C ~/my\\ game diff --backup ", {"4"}},
        // In "odd": a folder word is read as fish would pass it on, with nothing in it run.
        {true, R"#(varnok-roster -C a\(b\)c\$d\;e\&f\|g\<h\>i\{j restore )#", {"1"}},
        {true, R"#(varnok-roster -C 'a(b)c$d;e&f|g<h>i{j' diff --backup )#", {"1"}},
        {true, R"#(varnok-roster -C '$(touch PWNED)' restore )#", {"2"}},
        {true, R"#(varnok-roster -C "`touch PWNED`" restore )#", {"3"}},
        {true, R"#(varnok-roster -C \$HOME restore )#", {"4"}},
        {true, R"#(varnok-roster -C "it's here" restore )#", {"5"}},
        {true, R"#(varnok-roster -C '' restore )#", {}},
        {true, R"#(varnok-roster -C "" diff --backup )#", {}},
        {true, R"#(varnok-roster -C (touch PWNED1) restore )#", {}},
        {true, R"#(varnok-roster -C $(touch PWNED1) restore )#", {}},
    };
    CompletionFolders folders;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // One candidate a line, its description after a tab.
        std::vector<std::string> candidates;
        std::istringstream lines(fishCandidates(folders, c.inOdd ? folders.odd : folders.home, c.typed));
        for (std::string line; std::getline(lines, line);)
            if (std::string candidate = line.substr(0, line.find_first_of("\t\r")); !candidate.empty())
                candidates.push_back(candidate);
        std::sort(candidates.begin(), candidates.end());
        EXPECT_EQ(candidates, c.candidates);
    }
    EXPECT_EQ(folders.strayFiles(), std::vector<std::string>{});
}

TEST(ShellCompletion, ZshAndFishShowWhenEachBackupWasMadeBesideItsNumber) {
    CompletionFolders folders;
    writeFile(folders.home / "roster.dat.bak.3", std::string(1740, '\0'));
    // 2026-01-02 03:04 and 2026-01-03 04:05 UTC.
    std::filesystem::last_write_time(
        folders.home / "roster.dat.bak.7",
        std::filesystem::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1767323040))));
    std::filesystem::last_write_time(
        folders.home / "roster.dat.bak.3",
        std::filesystem::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1767413100))));
    EXPECT_EQ(fishCandidates(folders, folders.home, "varnok-roster restore ", {"TZ=UTC0"}),
              "3\t2026-01-03 04:05\r\n7\t2026-01-02 03:04\r\n");
    PtySession zsh(folders.home, zshOptions(folders, {"TZ=UTC0"}));
    ASSERT_TRUE(zsh.waitForText("ready$")) << zsh.screenText();
    zsh.send("varnok-roster diff --backup \t");
    EXPECT_TRUE(zsh.waitUntil([&] {
        return zsh.rowHolding("2026-01-03 04:05") != 0 && zsh.rowHolding("2026-01-02 03:04") != 0;
    })) << zsh.screenText();
    EXPECT_EQ(folders.strayFiles(), std::vector<std::string>{});
}
