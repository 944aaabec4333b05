// Writes the bash, zsh or fish completion script of varnok-roster from its template, with the
// commands, their options and what their arguments are taken from the command rows, and the keys
// and their labels from the field catalogue, so that the script never offers a word the program
// lacks.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_line.h"
#include "commands/command_rows.h"
#include "commands/pilot_json.h"
#include "roster/pilot_fields.h"

using namespace varnok;

namespace {

// The shells, which differ in how a word is quoted and how a case of a switch is written.
enum class Shell { bash, zsh, fish };

// A word in single quotes, as the shell reads it back: fish escapes a quote and a backslash
// inside them, bash and zsh end the quotes around an escaped quote.
std::string quoted(std::string_view word, Shell shell) {
    std::string text(1, '\'');
    for (char c : word) {
        if (c == '\'' && shell != Shell::fish)
            text += "'\\''";
        else if ((c == '\'' || c == '\\') && shell == Shell::fish)
            text.append({'\\', c});
        else
            text += c;
    }
    return text + '\'';
}

std::string quotedWords(const std::vector<std::string>& words, Shell shell) {
    std::string line;
    // Appended piece by piece: a joining + is taken by GCC 12 for an overlapping copy in a release build.
    for (const std::string& word : words) {
        if (!line.empty())
            line += ' ';
        line.append(quoted(word, shell));
    }
    return line;
}

// One case of a switch on a word, setting variables: bash and zsh "    set) a=(...) b=c ;;", fish
// "    case set" and a line "        set a ..." for each.
std::string switchCase(std::string_view word, const std::vector<std::pair<std::string, std::string>>& settings,
                       Shell shell) {
    std::string text = shell == Shell::fish ? "    case " + std::string(word) + "\n" : "    " + std::string(word) + ")";
    for (const auto& [name, value] : settings)
        text += shell == Shell::fish ? "        set " + name + (value.empty() ? "" : " " + value) + "\n"
                                     : " " + name + "=(" + value + ")";
    return shell == Shell::fish ? text : text + " ;;\n";
}

std::string_view kindWord(WordKind kind) {
    switch (kind) {
    case WordKind::none: return "none";
    case WordKind::slot: return "slot";
    case WordKind::change: return "change";
    case WordKind::path: return "path";
    case WordKind::backup: return "backup";
    case WordKind::command: return "command";
    }
    return "none";
}

// For each command: its options, those that a value follows, what its arguments are and what
// those values are.
std::string commandCases(Shell shell) {
    std::string cases;
    for (const CommandRow& row : listedCommandRows()) {
        std::vector<std::string> options;
        std::vector<std::string> valued;
        for (const CommandOption& option : commandOptions(row)) {
            options.push_back(option.name);
            if (option.takesValue)
                valued.push_back(option.name);
        }
        cases += switchCase(row.name,
                            {{"options", quotedWords(options, shell)},
                             {"valued", quotedWords(valued, shell)},
                             {"arguments", std::string(kindWord(row.arguments))},
                             {"values", std::string(kindWord(row.optionValues))}},
                            shell);
    }
    return cases;
}

// For each key of a coded field: its labels as dump writes them, each once.
std::string labelCases(Shell shell) {
    std::string cases;
    for (const FieldRow& row : PILOT_FIELDS_TABLE) {
        if (row.kind != FieldKind::label)
            continue;
        std::vector<std::string> labels;
        for (const std::string& label : jsonLabels(row.labels))
            labels.push_back(labelJson(label));
        cases += switchCase(row.name(), {{"labels", quotedWords(labels, shell)}}, shell);
    }
    return cases;
}

std::vector<std::string> commandNames() {
    std::vector<std::string> names;
    for (const CommandRow& row : listedCommandRows())
        names.emplace_back(row.name);
    return names;
}

// The commands with what each does, as zsh lists them ("list:the six slots") or as pairs of
// words for fish, which prints them a tab apart.
std::string describedCommands(Shell shell) {
    std::vector<std::string> words;
    for (const CommandRow& row : listedCommandRows())
        if (shell == Shell::zsh) {
            words.emplace_back(row.name);
            words.back().append(":").append(row.description);
        } else {
            words.emplace_back(row.name);
            words.emplace_back(row.description);
        }
    return quotedWords(words, shell);
}

std::vector<std::string> keys() {
    std::vector<std::string> words;
    for (std::string_view key : fieldKeys())
        words.emplace_back(key);
    return words;
}

void fillIn(std::string& text, const std::string& placeholder, const std::string& value) {
    for (std::size_t at; (at = text.find(placeholder)) != std::string::npos;)
        text.replace(at, placeholder.size(), value);
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string shellName = argc == 3 ? argv[1] : "";
    if (shellName != "bash" && shellName != "zsh" && shellName != "fish") {
        std::cerr << "usage: varnok-make-completion bash|zsh|fish TEMPLATE\n";
        return 2;
    }
    const Shell shell = shellName == "bash" ? Shell::bash : shellName == "zsh" ? Shell::zsh : Shell::fish;
    std::ifstream in(argv[2], std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in) {
        std::cerr << "varnok-make-completion: cannot read " << argv[2] << "\n";
        return 1;
    }
    fillIn(text, "@COMMANDS@", quotedWords(commandNames(), shell));
    fillIn(text, "@DESCRIBED_COMMANDS@", describedCommands(shell));
    fillIn(text, "@KEYS@", quotedWords(keys(), shell));
    fillIn(text, "@COMMAND_CASES@\n", commandCases(shell));
    fillIn(text, "@LABEL_CASES@\n", labelCases(shell));
    std::cout << text;
    return std::cout.flush() ? 0 : 1;
}
