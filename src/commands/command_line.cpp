#include "commands/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <system_error>

#include "roster/game_folder.h"
#include "roster/roster_layout.h"

#ifndef VARNOK_VERSION
#error "VARNOK_VERSION must name the version (set by the build)"
#endif

namespace varnok {
namespace {

constexpr const char* SYNOPSIS = "Usage: varnok-roster [-h] [-V] [-C GAME_FOLDER] [GAME_FOLDER | COMMAND ...]\n";

constexpr std::string_view HELP_TEXT =
    "Usage: varnok-roster [OPTION]... [GAME_FOLDER]\n"
    "  or:  varnok-roster [OPTION]... COMMAND [ARGUMENT]...\n"
    "Edit the pilots in the roster of the VARNOK helicopter simulation, full-screen,\n"
    "or with one of the commands below.\n"
    "\n"
    "GAME_FOLDER is the folder that holds roster.dat (the current folder by default).\n"
    "The game files are there: roster.dat and its backup roster.dat.bak,\n"
    "vnokwing.dat (made when missing) and varnok.dat (only its size is read).\n"
    "A relative path typed for a report is taken from the current folder,\n"
    "not from GAME_FOLDER.\n"
    "\n"
    "Options:\n"
    "  -h, --help        show this help (or a command's help) and exit\n"
    "  -V, --version     show the version and exit\n"
    "  -C GAME_FOLDER    work on the roster in GAME_FOLDER\n"
    "  --                end the options, so that GAME_FOLDER may begin with '-'\n"
    "\n"
    "Commands (slots are numbered 1 to 6):\n"
    "  list                      the six slots, one line each\n"
    "  show SLOT                 a pilot's record, as the report writes it\n"
    "  dump [SLOT]...            the pilots as JSON (all six by default)\n"
    "  apply [FILE|-]            JSON in the form of dump back into the roster\n"
    "  set SLOT... KEY=VALUE...  change fields of one or more pilots\n"
    "  diff [OTHER]              field by field, roster.dat against OTHER\n"
    "                            (roster.dat.bak by default; --backup N for backup N)\n"
    "  restore [N]               put backup N back into roster.dat (0, the newest,\n"
    "                            by default); a second restore undoes the first\n"
    "A command that writes backs roster.dat up to roster.dat.bak first (the older\n"
    "backups move on to roster.dat.bak.1 ... roster.dat.bak.9), and refuses when it\n"
    "cannot, unless it is given --no-backup (restore always makes its backup).\n"
    "\n"
    "Exit status: 0 after the farewell screen, or when there is no roster.dat to\n"
    "open; 2 for a wrong command line or a GAME_FOLDER that is not a folder; 130\n"
    "after Ctrl-C; 143 after SIGTERM; otherwise the code of the input/output failure\n"
    "that stopped the editor (100 for the end of the input or a hang-up).\n"
    "A command ends with 0 when done and 1 when its input is refused or the roster\n"
    "stays locked; diff ends with 0 when the rosters are the same and 1 when they\n"
    "differ.\n"
    "\n"
    "See the manual page varnok-roster(1) for the whole story.\n";

constexpr int FIRST_SLOT_NUMBER = 1;
constexpr int LAST_SLOT_NUMBER = FIRST_SLOT_NUMBER + SLOT_COUNT - 1;

struct CommandName {
    CommandKind kind;
    const char* name;
    const char* description;
};

constexpr CommandName COMMAND_NAMES[] = {
    {CommandKind::list, "list", "Print the six slots, one line each: the number, two blanks, the name."},
    {CommandKind::show, "show", "Print a pilot's record, as the report writes it."},
    {CommandKind::dump, "dump", "Print the pilots as JSON (all six by default)."},
    {CommandKind::apply, "apply", "Write JSON in the form of dump back into the roster."},
    {CommandKind::set, "set", "Change fields of one or more pilots: SLOT... KEY=VALUE..."},
    {CommandKind::diff, "diff", "Compare roster.dat with OTHER (roster.dat.bak by default), field by field."},
    {CommandKind::restore, "restore",
     "Put backup N (0, the newest, by default) back into roster.dat; the roster it replaces becomes the newest backup."},
};

CommandLine refusal(const std::string& why) {
    return {.action = CommandLine::Action::refuse,
            .gameFolder = {},
            .command = {},
            .text = why};
}

CommandLine showing(std::string text) {
    return {.action = CommandLine::Action::showText, .gameFolder = {}, .command = {}, .text = std::move(text)};
}

// What the parse fills in, before it is checked as a whole.
struct ParsedWords {
    std::string folderOption;
    std::string folderArgument;
    RosterCommand command;
    std::vector<int> slotNumbers;
    int shownSlot = 0;
    std::vector<std::string> setWords;
};


void addNoBackup(CLI::App& command, ParsedWords& words) {
    command.add_flag("--no-backup", words.command.noBackup, "write even when roster.dat.bak cannot be made");
}

// Each command's own arguments; every one of them also takes -h and the options before it.
void addCommand(CLI::App& app, const CommandName& entry, ParsedWords& words) {
    CLI::App* command = app.add_subcommand(entry.name, entry.description);
    command->fallthrough()->allow_extras();
    switch (entry.kind) {
    case CommandKind::list:
        break;
    case CommandKind::show:
        command->add_option("SLOT", words.shownSlot, "the slot number, 1 to 6")
            ->check(CLI::Range(FIRST_SLOT_NUMBER, LAST_SLOT_NUMBER))
            ->required();
        break;
    case CommandKind::dump:
        command->add_option("SLOT", words.slotNumbers, "slot numbers, 1 to 6")
            ->check(CLI::Range(FIRST_SLOT_NUMBER, LAST_SLOT_NUMBER));
        break;
    case CommandKind::apply:
        command->add_option("FILE", words.command.file, "the JSON to apply; - or nothing for standard input");
        addNoBackup(*command, words);
        break;
    case CommandKind::set:
        command->add_option("SLOT... KEY=VALUE...", words.setWords, "the slots, then the changes (rank=CPT)")
            ->required();
        addNoBackup(*command, words);
        break;
    case CommandKind::diff: {
        CLI::Option* other = command->add_option("OTHER", words.command.file, "the roster to compare with");
        command->add_option("--backup", words.command.generation, "compare with backup N (0, the newest, to 9)")
            ->type_name("N")
            ->check(CLI::Range(0, BACKUP_GENERATIONS - 1))
            ->excludes(other);
        break;
    }
    case CommandKind::restore:
        command->add_option("N", words.command.generation, "the backup to put back: 0, the newest, to 9")
            ->check(CLI::Range(0, BACKUP_GENERATIONS - 1));
        break;
    }
}

// A word the parse could not place: an option nobody takes, or an argument too many.
std::string strayWord(const std::string& word) {
    if (word.size() > 1 && word.front() == '-')
        return "invalid option '" + word + "'";
    return "unexpected argument '" + word + "'";
}

bool isSlotNumber(const std::string& word) {
    return word.size() == 1 && word[0] >= '0' + FIRST_SLOT_NUMBER && word[0] <= '0' + LAST_SLOT_NUMBER;
}

// set's words: one or more slot numbers, then one or more changes.
std::string splitSetWords(const std::vector<std::string>& words, RosterCommand& command) {
    auto firstChange = std::find_if(words.begin(), words.end(),
                                    [](const std::string& word) { return word.find('=') != std::string::npos; });
    for (auto word = words.begin(); word != firstChange; ++word) {
        if (!isSlotNumber(*word))
            return "set: '" + *word + "' is no slot number (1 to 6) and no KEY=VALUE";
        command.slots.push_back(word->front() - '0' - FIRST_SLOT_NUMBER);
    }
    if (command.slots.empty())
        return "set: the slot numbers come first";
    for (auto word = firstChange; word != words.end(); ++word) {
        if (word->find('=') == std::string::npos)
            return "set: '" + *word + "' is no KEY=VALUE";
        command.assignments.push_back(*word);
    }
    if (command.assignments.empty())
        return "set: no KEY=VALUE given";
    return {};
}

// The whole command line, once CLI11 has placed its words: the checks that span options.
CommandLine assemble(const CLI::App& app, ParsedWords& words) {
    for (const std::string& stray : app.remaining(true))
        if (stray != "--")
            return refusal(strayWord(stray));
    CommandLine line;
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    if (!words.folderOption.empty() && !words.folderArgument.empty())
        return refusal("the game folder is given twice: -C " + words.folderOption + " and " + words.folderArgument);
    if (!chosen.empty() && !words.folderArgument.empty())
        return refusal(strayWord(words.folderArgument) + " (a command takes its game folder from -C)");
    line.gameFolder = !words.folderOption.empty() ? words.folderOption
                      : !words.folderArgument.empty() ? words.folderArgument
                                                      : ".";
    if (chosen.empty())
        return line;
    const std::string name = chosen.front()->get_name();
    for (const CommandName& entry : COMMAND_NAMES)
        if (name == entry.name)
            words.command.kind = entry.kind;
    if (words.shownSlot != 0)
        words.slotNumbers.push_back(words.shownSlot);
    for (int number : words.slotNumbers)
        words.command.slots.push_back(number - FIRST_SLOT_NUMBER);
    if (words.command.kind == CommandKind::set)
        if (std::string why = splitSetWords(words.setWords, words.command); !why.empty())
            return refusal(why);
    line.action = CommandLine::Action::command;
    line.command = std::move(words.command);
    return line;
}

// The help of the command chosen, or the program's own.
std::string helpFor(const CLI::App& app) {
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    if (chosen.empty())
        return std::string(HELP_TEXT);
    return chosen.front()->help();
}

// CLI11 names the option or argument in its own words; the program's message carries the
// command it was given to.
std::string parseRefusal(const CLI::App& app, const CLI::ParseError& error) {
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    std::string why = error.what();
    if (!chosen.empty())
        why = chosen.front()->get_name() + ": " + why;
    return why;
}

} // namespace

CommandLine parseCommandLine(int argc, char* argv[]) {
    // CLI11 would take a value given to a flag (--help=all) as the flag itself.
    for (int word = 1; word < argc && std::string_view(argv[word]) != "--"; ++word)
        for (std::string_view flag : {"--help=", "--version="})
            if (std::string_view(argv[word]).starts_with(flag))
                return refusal("invalid option '" + std::string(argv[word]) + "'");
    CLI::App app{"", PROGRAM_NAME};
    app.set_help_flag("-h,--help");
    app.set_version_flag("-V,--version", std::string(PROGRAM_NAME) + " " + VARNOK_VERSION);
    app.allow_extras();
    app.require_subcommand(0, 1);
    ParsedWords words;
    app.add_option("-C", words.folderOption, "the game folder")->type_name("GAME_FOLDER");
    app.add_option("GAME_FOLDER", words.folderArgument, "the game folder, for the full-screen editor");
    for (const CommandName& entry : COMMAND_NAMES)
        addCommand(app, entry, words);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return showing(helpFor(app));
    } catch (const CLI::CallForVersion& version) {
        return showing(std::string(version.what()) + "\n");
    } catch (const CLI::ParseError& error) {
        return refusal(parseRefusal(app, error));
    }
    return assemble(app, words);
}

std::string commandName(CommandKind kind) {
    for (const CommandName& entry : COMMAND_NAMES)
        if (entry.kind == kind)
            return entry.name;
    return {};
}

std::vector<std::string> commandNames() {
    std::vector<std::string> names;
    for (const CommandName& entry : COMMAND_NAMES)
        names.emplace_back(entry.name);
    return names;
}

std::string messageLine(const std::string& message) { return std::string(PROGRAM_NAME) + ": " + message + "\n"; }

std::string refusalText(const std::string& why) {
    return messageLine(why) + SYNOPSIS + "Try 'varnok-roster --help' for more information.\n";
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

} // namespace varnok
