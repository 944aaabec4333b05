#include "commands/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <regex>
#include <system_error>

#include "base/word_lists.h"
#include "roster/game_folder.h"

#ifndef VARNOK_VERSION
#error "VARNOK_VERSION must name the version (set by the build)"
#endif

namespace varnok {
namespace {

constexpr const char* SYNOPSIS = "Usage: varnok-roster [-h] [-V] [-C GAME_FOLDER] [GAME_FOLDER | COMMAND ...]\n";

constexpr std::string_view HELP_HEAD =
    "Usage: varnok-roster [OPTION]... [GAME_FOLDER]\n"
    "  or:  varnok-roster [OPTION]... COMMAND [ARGUMENT]...\n"
    "Edit the pilots in the roster of the VARNOK helicopter simulation, full-screen,\n"
    "or with one of the commands below.\n"
    "\n"
    "GAME_FOLDER is the folder that holds roster.dat (the current folder by default).\n"
    "The game files are there: roster.dat and its backup roster.dat.bak,\n"
    "vnokwing.dat (made when missing) and varnok.dat (only its size is read).\n"
    "A relative path typed for a report is taken from the current folder,\n"
    "not from GAME_FOLDER. A folder named like a command is given as ./list\n"
    "or with -C, which goes before the command (any command takes it).\n"
    "\n"
    "Options:\n"
    "  -h, --help        show this help (or a command's help) and exit\n"
    "  -V, --version     show the version and exit\n"
    "  -C GAME_FOLDER    work on the roster in GAME_FOLDER\n"
    "  --                end the options, so that GAME_FOLDER may begin with '-'\n"
    "\n"
    "Commands (slots are numbered 1 to 6):\n";

constexpr std::string_view HELP_TAIL =
    "A command that writes backs roster.dat up to roster.dat.bak first (the older\n"
    "backups move on to roster.dat.bak.1 ... roster.dat.bak.9), and refuses when it\n"
    "cannot, unless it is given --no-backup (restore always makes its backup).\n"
    "\n"
    "Exit status of the editor: 0 after the farewell screen, or when there is no\n"
    "roster.dat to open; 2 for a wrong command line or a GAME_FOLDER that is not a\n"
    "folder; N, the code of the input/output failure that stopped it (76 for two\n"
    "files that could each be one game file, 100 for the end of the input or a\n"
    "hang-up, 101 for a write that could not be completed); 130 after Ctrl-C; 143\n"
    "after SIGTERM.\n"
    "Exit status of a command: 0 when done; 1 when its input is refused (a key, a\n"
    "value, the JSON, a slot given twice); 2 for a wrong command line; 3 when the\n"
    "files said no (a roster, input or output that cannot be read or written, a\n"
    "lock held too long, a backup that cannot be made or is missing); 130 after\n"
    "SIGINT; 141, ended by SIGPIPE without a word, when the reader of its output has\n"
    "gone; 143 after SIGTERM. diff ends with 0 when the rosters are the same, 1 when\n"
    "they differ, 2 for any other trouble.\n"
    "\n"
    "See the manual page varnok-roster(1) for the whole story.\n";

constexpr std::size_t HELP_WIDTH = 80;
// Where the descriptions of the commands, arguments and options begin.
constexpr std::size_t DESCRIPTION_COLUMN = 24;
// A word within this many edits of a command's name is taken for a typo of it.
constexpr std::size_t TYPO_EDITS_MOST = 2;

// text's words in lines of at most HELP_WIDTH columns, each but the first indented to column.
std::string wrapped(std::string_view text, std::size_t column) {
    std::string lines;
    std::size_t width = column;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view word = text.substr(start, end - start);
        if (width > column && width + 1 + word.size() > HELP_WIDTH) {
            lines += "\n" + std::string(column, ' ');
            width = column;
        } else if (width > column) {
            lines += ' ';
            ++width;
        }
        lines.append(word);
        width += word.size();
        start = end + 1;
    }
    return lines;
}

// One line of a list in the help: the name, then its description from DESCRIPTION_COLUMN on, or on
// the next line when the name reaches that far.
std::string helpRow(const std::string& name, std::string_view description) {
    std::string row = "  " + name;
    if (row.size() + 2 > DESCRIPTION_COLUMN)
        row += "\n" + std::string(DESCRIPTION_COLUMN, ' ');
    else
        row.resize(DESCRIPTION_COLUMN, ' ');
    return row + wrapped(description, DESCRIPTION_COLUMN) + "\n";
}

std::string usageLine(const CommandRow& row) {
    std::string line = std::string("Usage: ") + PROGRAM_NAME + " " + std::string(row.name);
    if (!row.synopsis.empty())
        line += " " + std::string(row.synopsis);
    return line + "\n";
}

std::string programHelp() {
    std::string help(HELP_HEAD);
    for (const CommandRow& row : listedCommandRows()) {
        std::string name(row.name);
        if (!row.synopsis.empty())
            name += " " + std::string(row.synopsis);
        help += helpRow(name, row.description);
    }
    return help + std::string(HELP_TAIL);
}

// An option as the help and the completion name it: "-h, --help", "--backup N".
std::string optionNames(const CLI::Option& option) {
    if (option.get_positional())
        return option.get_name();
    std::string names;
    for (const std::string& name : option.get_snames())
        names += (names.empty() ? "-" : ", -") + name;
    for (const std::string& name : option.get_lnames())
        names += (names.empty() ? "--" : ", --") + name;
    if (option.get_expected_min() > 0)
        names += " " + option.get_type_name();
    return names;
}

// The program's parse, the rows' commands under it, and what it fills in.
struct ParsedWords {
    std::string folderOption;
    std::string folderArgument;
    RosterCommand command;
    // What runs each command, its arguments bound, in the order of commandRows().
    std::vector<CommandRun> runs;
};

void declareProgram(CLI::App& app, ParsedWords& words) {
    app.set_help_flag("-h,--help", "show this help and exit");
    app.set_version_flag("-V,--version", std::string(PROGRAM_NAME) + " " + VARNOK_VERSION);
    app.allow_extras();
    app.require_subcommand(0, 1);
    app.add_option("-C", words.folderOption, "the game folder")->type_name("GAME_FOLDER");
    app.add_option("GAME_FOLDER", words.folderArgument, "the game folder, for the full-screen editor");
    for (const CommandRow* row : commandRows()) {
        CLI::App* command = app.add_subcommand(std::string(row->name), std::string(row->description));
        command->allow_extras();
        words.runs.push_back(row->declare(*command, words.command));
    }
}

std::string commandHelp(const CommandRow& row) {
    CLI::App app{"", PROGRAM_NAME};
    ParsedWords words;
    declareProgram(app, words);
    const CLI::App& command = *app.get_subcommand(std::string(row.name));
    std::string description(row.description);
    // A file name that begins it ("roster.dat against OTHER") keeps its case.
    if (const std::string_view first = row.description.substr(0, row.description.find(' '));
        first.find('.') == std::string_view::npos)
        description.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(description.front())));
    std::string help = usageLine(row) + wrapped(description + ".", 0) + "\n";
    std::string arguments;
    std::string options;
    // The help option, which every command has, comes last.
    std::string helpOption;
    for (const CLI::Option* option : command.get_options())
        (option->get_positional()           ? arguments
         : option == command.get_help_ptr() ? helpOption
                                            : options) += helpRow(optionNames(*option), option->get_description());
    options += helpOption;
    if (!arguments.empty())
        help += "\nArguments:\n" + arguments;
    help += "\nOptions:\n" + options;
    if (!row.details.empty())
        help += "\n" + std::string(row.details);
    return help;
}

// The command whose name is within TYPO_EDITS_MOST edits of word, the nearest, if any.
const CommandRow* nearestCommand(const std::string& word) {
    const CommandRow* nearest = nullptr;
    std::size_t fewest = TYPO_EDITS_MOST + 1;
    for (const CommandRow& row : listedCommandRows())
        if (const std::size_t edits = editDistance(word, row.name); edits < fewest) {
            nearest = &row;
            fewest = edits;
        }
    return nearest;
}

// What a word that is no command is said to be, with the command it is nearest, if one is near.
std::string notACommand(const std::string& word, const std::string& isNeither) {
    const CommandRow* nearest = nearestCommand(word);
    const std::string said = "'" + word + "' " + isNeither;
    return nearest ? said + "; did you mean '" + std::string(nearest->name) + "'?" : said;
}

CommandLine refusal(const CommandRow* row, const std::string& why) {
    return {.action = CommandLine::Action::refuse,
            .gameFolder = {},
            .command = {.row = row, .run = {}, .helpTopic = {}},
            .text = why};
}

CommandLine showing(const CommandRow* row, std::string text) {
    CommandLine line{.action = CommandLine::Action::showText, .gameFolder = {}, .command = {}, .text = std::move(text)};
    line.command.row = row;
    return line;
}

// A word the parse could not place: an option nobody takes, or an argument too many.
std::string strayWord(const std::string& word) {
    if (word.size() > 1 && word.front() == '-')
        return "invalid option '" + word + "'";
    return "unexpected argument '" + word + "'";
}

// The first word of parse that it could not place, if any.
std::string firstStray(const CLI::App& parse) {
    for (const std::string& stray : parse.remaining())
        if (stray != "--")
            return stray;
    return {};
}

// An option given without its value, or too often, said in the program's words: "--backup: no N
// given" for the parser's "--backup: 1 required N missing".
std::string valuesMismatched(const std::string& parsersWords) {
    static const std::regex missing(R"(^(\S+): \d+ required (\S+) missing$)");
    static const std::regex tooMany(R"(^(\S+): At Most \d+ required but received \d+$)");
    if (std::smatch found; std::regex_match(parsersWords, found, missing))
        return found.str(1) + ": no " + found.str(2) + " given";
    if (std::smatch found; std::regex_match(parsersWords, found, tooMany))
        return found.str(1) + ": given more than once";
    return parsersWords;
}

bool isFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// Whether word, given where the game folder or a command goes, is a typo of a command.
bool mistypedCommand(const std::string& word) {
    return !word.empty() && word.find('/') == std::string::npos && !findCommandRow(word) && nearestCommand(word) &&
           !isFolder(word);
}

// -C given after the command's name, where the command's own options go.
std::string folderOptionPlace(const CommandRow& row) {
    return "-C goes before the command: " + std::string(PROGRAM_NAME) + " -C GAME_FOLDER " + std::string(row.name);
}

// help [COMMAND]: the help of the program or of the command.
CommandLine helpAnswer(const RosterCommand& command) {
    if (command.helpTopic.empty())
        return showing(command.row, programHelp());
    if (const CommandRow* row = findCommandRow(command.helpTopic))
        return showing(row, commandHelp(*row));
    return refusal(command.row, notACommand(command.helpTopic, "is not a command"));
}

// The command line once CLI11 has placed its words: the checks that span options.
CommandLine assemble(const CLI::App& app, ParsedWords& words) {
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    if (!chosen.empty()) {
        words.command.row = findCommandRow(chosen.front()->get_name());
        const auto rows = commandRows();
        words.command.run =
            words.runs[static_cast<std::size_t>(std::find(rows.begin(), rows.end(), words.command.row) - rows.begin())];
        if (std::string stray = firstStray(*chosen.front()); !stray.empty())
            return refusal(words.command.row,
                           stray.starts_with("-C") ? folderOptionPlace(*words.command.row) : strayWord(stray));
    }
    // A typo of a command is named as one whatever words follow it ("shw 2").
    if (const std::string& word = words.folderArgument; chosen.empty() && mistypedCommand(word))
        return refusal(nullptr, notACommand(word, "is neither a command nor a folder"));
    if (std::string stray = firstStray(app); !stray.empty())
        return refusal(nullptr, strayWord(stray));
    if (!chosen.empty() && !words.folderArgument.empty())
        return refusal(nullptr, strayWord(words.folderArgument) + " (a command takes its game folder from -C)");
    // A word with no / in it is meant as a command rather than a folder, unless there is such a folder.
    // A command's own name after -- is meant as a folder, which the editor's start then looks for.
    if (const std::string& word = words.folderArgument;
        !word.empty() && word.find('/') == std::string::npos && !findCommandRow(word) && !isFolder(word))
        return refusal(nullptr, notACommand(word, "is neither a command nor a folder"));
    if (!words.folderOption.empty() && !words.folderArgument.empty())
        return refusal(nullptr,
                       "the game folder is given twice: -C " + words.folderOption + " and " + words.folderArgument);
    CommandLine line;
    line.gameFolder = !words.folderOption.empty()     ? words.folderOption
                      : !words.folderArgument.empty() ? words.folderArgument
                                                      : ".";
    line.gameFolderGiven = !words.folderOption.empty() || !words.folderArgument.empty();
    if (chosen.empty())
        return line;
    if (!words.command.run)
        return helpAnswer(words.command);
    line.action = CommandLine::Action::command;
    line.command = std::move(words.command);
    line.command.gameFolderGiven = line.gameFolderGiven;
    return line;
}

const CommandRow* chosenRow(const CLI::App& app) {
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    return chosen.empty() ? nullptr : findCommandRow(chosen.front()->get_name());
}

// Where the command's name stands among words, the words of the command line after the program's
// name: the first word that names a command, but for -C's value and the words after a "--" that
// ends the program's options; words.size() when there is none.
std::size_t commandNameAt(const std::vector<std::string>& words) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "-C")
            ++i;
        else if (words[i] == "--")
            break;
        else if (findCommandRow(words[i]))
            return i;
    }
    return words.size();
}

// The words of the command line after the program's name as the parse takes them. CLI11 would end
// a command at a "--" that follows one of its arguments, and hand the words after it to the
// program as folders: "--" inside a command only ends its options there, and each word after it is
// meant for the command.
std::vector<std::string> commandLineWords(std::vector<std::string> words) {
    if (const std::size_t name = commandNameAt(words); name < words.size())
        if (const auto end = std::find(words.begin() + static_cast<std::ptrdiff_t>(name) + 1, words.end(), "--");
            end != words.end())
            words.erase(end);
    return words;
}

}  // namespace

CommandLine parseCommandLine(int argc, char* argv[]) {
    // CLI11 would take a value given to a flag (--help=all) as the flag itself.
    for (int word = 1; word < argc && std::string_view(argv[word]) != "--"; ++word)
        for (std::string_view flag : {"--help=", "--version="})
            if (std::string_view(argv[word]).starts_with(flag))
                return refusal(nullptr, "invalid option '" + std::string(argv[word]) + "'");
    CLI::App app{"", PROGRAM_NAME};
    ParsedWords parsed;
    declareProgram(app, parsed);
    const std::vector<std::string> typed(argv + 1, argv + argc);
    try {
        std::vector<std::string> words = commandLineWords(typed);
        std::reverse(words.begin(), words.end());
        app.parse(words);
    } catch (const CLI::CallForHelp&) {
        const CommandRow* row = chosenRow(app);
        return showing(row, row ? commandHelp(*row) : programHelp());
    } catch (const CLI::CallForVersion& version) {
        return showing(nullptr, std::string(version.what()) + "\n");
    } catch (const CLI::ArgumentMismatch& error) {
        return refusal(chosenRow(app), valuesMismatched(error.what()));
    } catch (const CLI::ParseError& error) {
        return refusal(chosenRow(app), error.what());
    } catch (const CommandUsage& usage) {
        return refusal(chosenRow(app), usage.what());
    }
    CommandLine line = assemble(app, parsed);
    if (const std::size_t name = commandNameAt(typed);
        line.action == CommandLine::Action::command && name < typed.size())
        line.command.typedWords.assign(typed.begin() + static_cast<std::ptrdiff_t>(name) + 1, typed.end());
    return line;
}

std::string helpText(const CommandRow* row) { return row ? commandHelp(*row) : programHelp(); }

std::vector<CommandOption> commandOptions(const CommandRow& row) {
    CLI::App app{"", PROGRAM_NAME};
    ParsedWords words;
    declareProgram(app, words);
    std::vector<CommandOption> options;
    for (const CLI::Option* option : app.get_subcommand(std::string(row.name))->get_options()) {
        const bool takesValue = option->get_expected_min() > 0;
        for (const std::string& name : option->get_snames())
            options.push_back({.name = "-" + name, .takesValue = takesValue});
        for (const std::string& name : option->get_lnames())
            options.push_back({.name = "--" + name, .takesValue = takesValue});
    }
    return options;
}

std::string messageLine(const std::string& message) { return std::string(PROGRAM_NAME) + ": " + message + "\n"; }

std::string refusalText(const CommandRow* row, const std::string& why) {
    if (!row)
        return messageLine(why) + SYNOPSIS + "Try 'varnok-roster --help' for more information.\n";
    const std::string name(row->name);
    return messageLine(name + ": " + why) + usageLine(*row) + "Try 'varnok-roster " + name +
           " --help' for more information.\n";
}

std::string gameFolderRefusal(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (error)
        return "cannot use game folder '" + folder.string() + "': " + error.message();
    if (!std::filesystem::is_directory(status))
        return "cannot use game folder '" + folder.string() + "': Not a directory";
    return {};
}

}  // namespace varnok
