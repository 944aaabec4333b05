// Writes the bash completion script of varnok-roster from its template, with the commands and their
// options taken from the command rows and the keys from the field catalogue, so that the script
// never offers a word the program lacks.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "commands/command_line.h"
#include "commands/command_rows.h"
#include "roster/pilot_fields.h"

using namespace varnok;

namespace {

std::string joined(const auto& words) {
    std::string line;
    // Appended piece by piece: a joining + is taken by GCC 12 for an overlapping copy in a release build.
    for (const auto& word : words) {
        if (!line.empty())
            line += ' ';
        line.append(word);
    }
    return line;
}

void fillIn(std::string& text, const std::string& placeholder, const std::string& value) {
    for (std::size_t at; (at = text.find(placeholder)) != std::string::npos;)
        text.replace(at, placeholder.size(), value);
}

// Each command's options, as the lines of a case statement: "    set) options='--no-backup -h --help' ;;".
std::string optionCases() {
    std::string cases;
    for (const CommandRow& row : commandRows())
        cases += "    " + std::string(row.name) + ") options=\"" + joined(commandOptions(row)) + "\" ;;\n";
    return cases;
}

std::vector<std::string> commandNames() {
    std::vector<std::string> names;
    for (const CommandRow& row : commandRows())
        names.emplace_back(row.name);
    return names;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: varnok-make-completion TEMPLATE\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in) {
        std::cerr << "varnok-make-completion: cannot read " << argv[1] << "\n";
        return 1;
    }
    fillIn(text, "@COMMANDS@", joined(commandNames()));
    fillIn(text, "@KEYS@", joined(fieldKeys()));
    fillIn(text, "@OPTION_CASES@\n", optionCases());
    std::cout << text;
    return std::cout.flush() ? 0 : 1;
}
