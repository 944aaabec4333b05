#include "commands/roster_commands.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <new>
#include <set>

#include "base/charset.h"
#include "base/checked_file.h"
#include "base/cp437.h"
#include "base/end_signals.h"
#include "base/failure.h"
#include "base/file_probes.h"
#include "base/shell_words.h"
#include "base/standard_streams.h"
#include "commands/command_refusal.h"
#include "commands/field_changes.h"
#include "commands/field_descriptions.h"
#include "commands/pilot_json.h"
#include "commands/pilot_schema.h"
#include "commands/roster_diff.h"
#include "report/pilot_report.h"
#include "roster/dosbox_folders.h"
#include "roster/roster_backup.h"
#include "roster/roster_file.h"
#include "roster/roster_layout.h"
#include "roster/roster_slots.h"
#include "roster/roster_transaction.h"

namespace varnok {
namespace {

// Texts reach the terminal through the same encoder as the screens, a line at a time, so that a
// line end stored in a name shows as its glyph instead of ending the line.
void writeLines(const std::vector<std::string>& cp437Lines, const Charset& charset) {
    std::string text;
    for (const std::string& line : cp437Lines)
        text += cp437ToCharset(charset, line) + "\n";
    writeStandardOutput(text);
}

// A stored name without the 0 byte that ends it.
std::string shownName(std::string stored) {
    if (!stored.empty() && stored.back() == '\0')
        stored.pop_back();
    return stored;
}

int listSlots(const GameFolder& folder, const RosterCommand&, const Charset& charset) {
    const StoredNames names = storedNamesOf(readRosterBytes(rosterPath(folder)));
    std::vector<std::string> lines;
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        lines.push_back(std::to_string(slot + 1) + "  " + shownName(names[static_cast<std::size_t>(slot)]));
    writeLines(lines, charset);
    return EXIT_SUCCESS;
}

// The report's lines, without the carriage returns that end them in the file.
std::vector<std::string> reportLines(const std::string& report) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = report.find(LINE_END, start)) != std::string::npos;
         start = end + LINE_END.size())
        lines.push_back(report.substr(start, end - start));
    return lines;
}

int showSlot(const GameFolder& folder, const RosterCommand& command, const Charset& charset) {
    const SlotRecords records = slotRecordsOf(readRosterBytes(rosterPath(folder)), command.slots.front());
    writeLines(reportLines(reportText(records.pilot, records.wingmen)), charset);
    return EXIT_SUCCESS;
}

int dumpSlots(const GameFolder& folder, const RosterCommand& command, const Charset&) {
    std::vector<int> slots = command.slots;
    // apply refuses a slot given twice: so does dump, whose output apply takes.
    for (auto slot = slots.begin(); slot != slots.end(); ++slot)
        if (std::find(slots.begin(), slot, *slot) != slot)
            throw CommandRefusal(slotShown(*slot) + " is given twice");
    if (slots.empty())
        for (int slot = 0; slot < SLOT_COUNT; ++slot)
            slots.push_back(slot);
    writeStandardOutput(pilotsJson(readRosterBytes(rosterPath(folder)), slots));
    return EXIT_SUCCESS;
}

// Says, after a write that went through, what the player should know of the backups.
void tellNotice(const RosterCommand& command, const std::string& notice, const Charset& charset) {
    if (!notice.empty())
        std::cerr << commandMessageLine(command, withoutControlBytes(notice, charset)) << std::flush;
}

// One byte more than apply takes, so that a longer input is seen to be one, and read no further.
constexpr std::size_t JSON_READ_MOST = JSON_BYTES_MOST + 1;

// Runs work on JSON, whose refusals quote its UTF-8 texts.
template <typename Work>
auto readingJson(Work work) {
    try {
        return work();
    } catch (const CommandRefusal& refusal) {
        throw JsonRefusal(refusal.what(), refusal.status, refusal.details);
    }
}

// The edits apply's input asks for. It is parsed as it comes, so that a fault in it ends the
// command without waiting for the rest of it; its file is closed before the roster is opened.
std::vector<SlotEdit> editsOfInput(const RosterCommand& command) {
    PiecewiseInput input = command.file.empty() || command.file == "-"
                               ? standardInputInPieces(JSON_READ_MOST)
                               : regularFileInPieces(command.file, JSON_READ_MOST);
    return readingJson([&] { return editsFromJson([&] { return nextPiece(input); }); });
}

int applyJson(const GameFolder& folder, const RosterCommand& command, const Charset& charset) {
    const std::vector<SlotEdit> edits = editsOfInput(command);
    tellNotice(command, readingJson([&] { return writeEdits(folder, edits, command.noBackup); }), charset);
    return EXIT_SUCCESS;
}

// A value the stored one of one slot takes and another's does not: with several slots, a refusal
// names the slot.
int setFields(const GameFolder& folder, const RosterCommand& command, const Charset& charset) {
    std::vector<SlotEdit> edits;
    for (int slot : command.slots) {
        SlotEdit edit{.slot = slot, .changes = {}};
        for (const std::string& assignment : command.assignments) {
            edit.changes.push_back(assignmentChange(assignment, charset));
            if (command.slots.size() > 1)
                edit.changes.back().shown = slotShown(slot) + " " + assignment;
        }
        edits.push_back(std::move(edit));
    }
    refuseRepeats(edits);
    tellNotice(command, writeEdits(folder, edits, command.noBackup), charset);
    return EXIT_SUCCESS;
}

int listKeys(const GameFolder&, const RosterCommand&, const Charset&) {
    std::string text;
    for (const std::string& line : keyLines())
        text += line + "\n";
    writeStandardOutput(text);
    return EXIT_SUCCESS;
}

int printSchema(const GameFolder&, const RosterCommand&, const Charset&) {
    writeStandardOutput(pilotsSchema());
    return EXIT_SUCCESS;
}

// diff's statuses are those of diff(1): 0 the same, 1 different, 2 trouble.
constexpr int DIFF_DIFFERENT_STATUS = 1;
constexpr int DIFF_TROUBLE_STATUS = 2;

// Each line shows other's value, then the roster's: what changed since other was taken.
int printDifferences(const RosterBytes& other, const RosterBytes& roster, const Charset& charset) {
    const std::vector<std::string> lines = rosterDifferences(other, roster);
    writeLines(lines, charset);
    return lines.empty() ? EXIT_SUCCESS : DIFF_DIFFERENT_STATUS;
}

// Whether text is to be read as JSON, as dump writes it: its first character, blanks aside, is {.
bool beginsAsJson(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{';
}

// JSON stands for the roster with the fields it holds as apply would write them, so that only
// those can differ.
int diffWithJson(const std::filesystem::path& roster, const std::string& json, const Charset& charset) {
    const std::vector<SlotEdit> edits = readingJson([&] { return editsFromJson(json); });
    const RosterBytes stored = readRosterBytes(roster);
    return printDifferences(readingJson([&] { return editedRoster(stored, edits); }), stored, charset);
}

int diffRosters(const GameFolder& folder, const RosterCommand& command, const Charset& charset) {
    const std::filesystem::path roster = rosterPath(folder);
    if (command.file.empty())
        return printDifferences(readRosterBytes(rosterBackupPath(folder, command.generation)), readRosterBytes(roster),
                                charset);
    if (const std::string json = readRegularFileUpTo(command.file, JSON_READ_MOST); beginsAsJson(json))
        return diffWithJson(roster, json, charset);
    const long size = regularFileSize(command.file);
    const long rosterSize = regularFileSize(roster);
    if (size != rosterSize)
        throw CommandRefusal(command.file + ": is neither JSON in the form of dump, which begins with {, nor a " +
                             "roster, which has the size of " + roster.string() + " (" + std::to_string(rosterSize) +
                             " bytes, not " + std::to_string(size) + ")");
    return printDifferences(readRosterBytes(command.file), readRosterBytes(roster), charset);
}

// Undoing is this command's job: it alone writes bytes that are not the editor's own fields.
int restoreBackup(const GameFolder& folder, const RosterCommand& command, const Charset& charset) {
    const std::filesystem::path roster = rosterPath(folder);
    const std::filesystem::path backup = rosterBackupPath(roster, command.generation);
    NoInterrupts none;
    RosterTransaction write = beginRosterWrite(folder, none, LOCK_PATIENCE, BackupChoice::required);
    addBackupRestore(write, command.generation);
    const RestoreWrite result = commitRestore(write);
    const std::string generation = std::to_string(command.generation);
    switch (result.outcome) {
    case RestoreOutcome::written:
        tellNotice(command, result.backupNotice, charset);
        tellNotice(command,
                   "backup " + generation + " is back in " + roster.string() + " (" +
                       (result.restoredKeptAs ? "it is now backup " + std::to_string(*result.restoredKeptAs)
                                              : std::string("it is now only there")) +
                       "); 'varnok-roster restore' undoes this",
                   charset);
        return EXIT_SUCCESS;
    case RestoreOutcome::unchanged:
        tellNotice(command, roster.string() + " holds backup " + generation + " already; nothing was written", charset);
        return EXIT_SUCCESS;
    case RestoreOutcome::noBackup:
        throw CommandRefusal(result.standing.empty()
                                 ? backup.string() + ": there is no such backup; nothing was written"
                                 : backup.string() + " is " + result.standing + ", not a backup; nothing was written",
                             FILES_REFUSED_STATUS);
    case RestoreOutcome::otherSize:
        throw CommandRefusal(backup.string() + " is not the size of " + roster.string() + "; nothing was written",
                             FILES_REFUSED_STATUS);
    case RestoreOutcome::backupFailed: refuseWithoutBackup(result.backupFault, {});
    case RestoreOutcome::locked: refuseLockedRoster(folder);
    }
    return EXIT_SUCCESS;
}

// The backups that exist, a generation number a line: what the shells' completion offers.
int listBackups(const GameFolder& folder, const RosterCommand&, const Charset&) {
    std::string lines;
    for (int generation : existingBackups(rosterPath(folder)))
        lines += std::to_string(generation) + "\n";
    writeStandardOutput(lines);
    return EXIT_SUCCESS;
}

// Folder names are bytes the locale may not decode: into a pipe they go out as they are, as ls
// writes them there. On a terminal, a name that holds controls or such bytes is shown quoted as a
// shell would take it back, so that it neither acts on the terminal nor looks like another
// folder; -z asks for the bytes themselves wherever they go.
int listGameFolders(const GameFolder&, const RosterCommand& command, const Charset& charset) {
    const bool quoting = command.outputIsTerminal && !command.nulEnded;
    std::string lines;
    // SIGINT and SIGTERM end a command where it stands: the search has nothing to ask.
    NoInterrupts uninterrupted;
    for (const std::string& name : dosboxGameFolders(command.environment, uninterrupted)) {
        lines += quoting && holdsUnshowable(name, charset) ? shellQuoted(name, charset) : name;
        lines += command.nulEnded ? '\0' : '\n';
    }
    writeStandardOutput(lines);
    return EXIT_SUCCESS;
}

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

int slotOfWord(const std::string& word) {
    return numberOfWord(word, "slot", FIRST_SLOT_NUMBER, LAST_SLOT_NUMBER) - FIRST_SLOT_NUMBER;
}

int generationOfWord(const std::string& word) { return numberOfWord(word, "backup", 0, BACKUP_GENERATIONS - 1); }

void addNoBackup(CLI::App& app, RosterCommand& command) {
    app.add_flag("--no-backup", command.noBackup, "write even when roster.dat.bak cannot be made");
}

void declareNothing(CLI::App&, RosterCommand&) {}

void declareShow(CLI::App& app, RosterCommand& command) {
    app.add_option_function<std::string>(
        "SLOT", [&command](const std::string& word) { command.slots = {slotOfWord(word)}; }, "the slot number, 1 to 6");
    app.final_callback([&command] {
        if (command.slots.empty())
            throw CommandUsage("no SLOT given");
    });
}

void declareDump(CLI::App& app, RosterCommand& command) {
    app.add_option_function<std::vector<std::string>>(
        "SLOT",
        [&command](const std::vector<std::string>& words) {
            for (const std::string& word : words)
                command.slots.push_back(slotOfWord(word));
        },
        "slot numbers, 1 to 6 (all six by default)");
}

void declareApply(CLI::App& app, RosterCommand& command) {
    app.add_option("FILE", command.file, "the JSON to apply; - or nothing for standard input");
    addNoBackup(app, command);
}

// set's words: one or more slot numbers, then one or more changes.
void splitSetWords(const std::vector<std::string>& words, RosterCommand& command) {
    auto firstChange = std::find_if(words.begin(), words.end(),
                                    [](const std::string& word) { return word.find('=') != std::string::npos; });
    for (auto word = words.begin(); word != firstChange; ++word)
        command.slots.push_back(slotOfWord(*word));
    if (command.slots.empty())
        throw CommandUsage("the slot numbers come first");
    for (auto word = firstChange; word != words.end(); ++word) {
        if (word->find('=') == std::string::npos)
            throw CommandUsage("'" + *word + "' is not KEY=VALUE (the slot numbers come first)");
        command.assignments.push_back(*word);
    }
    if (command.assignments.empty())
        throw CommandUsage("no KEY=VALUE given");
}

void declareSet(CLI::App& app, RosterCommand& command) {
    addNoBackup(app, command);
    app.add_option_function<std::vector<std::string>>(
        "SLOT... KEY=VALUE...", [&command](const std::vector<std::string>& words) { splitSetWords(words, command); },
        "the slots, 1 to 6, then the changes, such as rank=CPT");
    app.final_callback([&command] {
        if (command.slots.empty())
            throw CommandUsage("no SLOT and no KEY=VALUE given");
    });
}

void declareDiff(CLI::App& app, RosterCommand& command) {
    const CLI::Option* other = app.add_option("OTHER", command.file, "a roster, or JSON in the form of dump");
    const CLI::Option* backup =
        app.add_option_function<std::string>(
               "--backup", [&command](const std::string& word) { command.generation = generationOfWord(word); },
               "compare with backup N (0, the newest, to 9)")
            ->type_name("N");
    app.final_callback([other, backup] {
        if (other->count() > 0 && backup->count() > 0)
            throw CommandUsage("OTHER and --backup both given: compare with one of them");
    });
}

void declareRestore(CLI::App& app, RosterCommand& command) {
    app.add_option_function<std::string>(
        "N", [&command](const std::string& word) { command.generation = generationOfWord(word); },
        "the backup to put back: 0, the newest, to 9");
}

void declareFolders(CLI::App& app, RosterCommand& command) {
    app.add_flag("-z", command.nulEnded, "end each folder with a 0 byte, not a line end, and never quote it");
}

void declareHelp(CLI::App& app, RosterCommand& command) {
    app.add_option("COMMAND", command.file, "the command whose help to show");
}

constexpr CommandRow COMMAND_ROWS[] = {
    {.name = "list",
     .synopsis = "",
     .description = "the six slots, one line each",
     .details = "Each line is the slot number, two blanks and the pilot's name.\n",
     .declare = declareNothing,
     .run = listSlots},
    {.name = "show",
     .synopsis = "SLOT",
     .description = "a pilot's record, as the report writes it",
     .details = "",
     .declare = declareShow,
     .run = showSlot,
     .arguments = WordKind::slot},
    {.name = "dump",
     .synopsis = "[SLOT]...",
     .description = "the pilots as JSON (all six by default)",
     .details = "",
     .declare = declareDump,
     .run = dumpSlots,
     .arguments = WordKind::slot},
    {.name = "apply",
     .synopsis = "[--no-backup] [FILE|-]",
     .description = "JSON in the form of dump back into the roster",
     .details = "Nothing is written unless all of the JSON is taken.\n",
     .declare = declareApply,
     .run = applyJson,
     .arguments = WordKind::path},
    {.name = "set",
     .synopsis = "[--no-backup] SLOT... KEY=VALUE...",
     .description = "change fields of one or more pilots",
     .details = "Each slot named gets the same changes; nothing is written unless all are taken.\n"
                "The keys and the values they take are listed by 'varnok-roster keys'.\n",
     .declare = declareSet,
     .run = setFields,
     .arguments = WordKind::change},
    {.name = "diff",
     .synopsis = "[OTHER | --backup N]",
     .description = "roster.dat against OTHER, field by field",
     .details = "OTHER is roster.dat.bak unless it is given. An OTHER that begins with {\n"
                "(blanks aside) is JSON in the form of dump, of which only the slots and keys it\n"
                "holds are compared; any other must be a roster of roster.dat's size.\n"
                "Each line shows OTHER's value, then roster.dat's: so after\n"
                "  varnok-roster dump > pilots.json\n"
                "and a game, 'varnok-roster diff pilots.json' shows what the game changed.\n"
                "Exit status: 0 the same, 1 different, 2 trouble.\n",
     .declare = declareDiff,
     .run = diffRosters,
     .arguments = WordKind::path,
     .optionValues = WordKind::backup},
    {.name = "restore",
     .synopsis = "[N]",
     .description = "put backup N (0, the newest) back into roster.dat",
     .details = "The roster it replaces becomes backup 0, so a second restore undoes the first.\n",
     .declare = declareRestore,
     .run = restoreBackup,
     .arguments = WordKind::backup},
    {.name = "folders",
     .synopsis = "[-z]",
     .description = "the game folders found through DOSBox, one a line",
     .details = "The folders mounted in the [autoexec] sections of DOSBox's configuration files\n"
                "(DOSBox 0.74, DOSBox Staging, DOSBox-X) and those two levels below them that\n"
                "hold a roster.dat. Exit status 0 whether or not any is found.\n"
                "On a terminal, a name holding control characters is quoted as $'...'; into a\n"
                "pipe each name is written as it is. -z is for 'xargs -0' and 'read -d \"\"'.\n",
     .declare = declareFolders,
     .run = listGameFolders,
     .inGameFolder = false},
    {.name = "keys",
     .synopsis = "",
     .description = "every key of set and apply, with the values it takes",
     .details = "A label is quoted as dump writes it; set and apply take it in any case and padding.\n",
     .declare = declareNothing,
     .run = listKeys,
     .inGameFolder = false},
    {.name = "schema",
     .synopsis = "",
     .description = "a JSON Schema of what dump writes",
     .details = "The schema is of draft 2020-12; its description says what apply checks besides.\n",
     .declare = declareNothing,
     .run = printSchema,
     .inGameFolder = false},
    {.name = "help",
     .synopsis = "[COMMAND]",
     .description = "this help, or the help of COMMAND",
     .details = "",
     .declare = declareHelp,
     .run = nullptr,
     .arguments = WordKind::command},
    {.name = "__backups",
     .synopsis = "",
     .description = "the backup generations that exist, one a line",
     .details = "",
     .declare = declareNothing,
     .run = listBackups,
     .hidden = true},
};

}  // namespace

std::string failureMessage(const IoFailure& failure) {
    std::string text = failure.what();
    if (failure.code > 0) {
        const std::string reason = std::string(" (") + std::strerror(failure.code) + ")";
        if (const std::size_t at = text.find(reason); at != std::string::npos)
            text.replace(at, reason.size(), ": " + std::string(std::strerror(failure.code)));
    }
    return text;
}

namespace {

// The width a refusal keeps its lines within, where what it quotes allows, and the indent of the
// lines after its first.
constexpr std::size_t TERMINAL_COLUMNS = 80;
constexpr std::string_view DETAIL_INDENT = "  ";

std::size_t columnsOf(std::string_view text, const Charset& charset) {
    if (charset.name != "UTF-8")
        return text.size();
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The message after lead as the first line and the line after it: split after the last colon at
// which both fit the terminal, so that the reason goes on a line of its own; whole when it fits
// as it is, or when what it quotes is too long for any split to make it fit.
std::vector<std::string> fittedLines(const std::string& lead, const std::string& message, const Charset& charset) {
    if (columnsOf(lead + message, charset) <= TERMINAL_COLUMNS)
        return {message};
    for (std::size_t at = message.rfind(": "); at != std::string::npos && at > 0; at = message.rfind(": ", at - 1)) {
        const std::string head = message.substr(0, at + 1);
        const std::string tail = std::string(DETAIL_INDENT) + message.substr(at + 2);
        if (columnsOf(lead + head, charset) <= TERMINAL_COLUMNS && columnsOf(tail, charset) <= TERMINAL_COLUMNS)
            return {head, tail};
    }
    return {message};
}

// Says why the command ends, and what the details add on lines of their own, and gives its status;
// diff has one status for any trouble. A refused input is told within the terminal's width, what
// the files said in one line.
int endWith(const RosterCommand& command, int status, const std::string& why, const Charset& charset,
            const std::vector<std::string>& details = {}) {
    const std::string lead = std::string(PROGRAM_NAME) + ": " + std::string(command.row->name) + ": ";
    const std::string message = withoutControlBytes(why, charset);
    std::string lines;
    for (const std::string& line :
         status == REFUSED_STATUS ? fittedLines(lead, message, charset) : std::vector<std::string>{message})
        lines += (lines.empty() ? lead : "") + line + "\n";
    for (const std::string& detail : details)
        lines += std::string(DETAIL_INDENT) + withoutControlBytes(detail, charset) + "\n";
    std::cerr << lines << std::flush;
    return command.row->run == diffRosters ? DIFF_TROUBLE_STATUS : status;
}

// Ends with a refusal, its message and details shown in the locale's set by shown.
template <typename Shown>
int endWithRefusal(const RosterCommand& command, const CommandRefusal& refusal, const Charset& charset, Shown shown) {
    std::vector<std::string> details;
    std::transform(refusal.details.begin(), refusal.details.end(), std::back_inserter(details), shown);
    return endWith(command, refusal.status, shown(refusal.what()), charset, details);
}

}  // namespace

std::span<const CommandRow> commandRows() { return COMMAND_ROWS; }

std::vector<std::reference_wrapper<const CommandRow>> listedCommandRows() {
    std::vector<std::reference_wrapper<const CommandRow>> listed;
    for (const CommandRow& row : COMMAND_ROWS)
        if (!row.hidden)
            listed.emplace_back(row);
    return listed;
}

const CommandRow* findCommandRow(std::string_view name) {
    for (const CommandRow& row : COMMAND_ROWS)
        if (row.name == name)
            return &row;
    return nullptr;
}

namespace {

// A game folder as the program's argument on a shell's command line: after --, when it begins with
// a dash that would make it an option (a relative HOME gives such folders).
std::string folderArgument(const std::string& folder, const Charset& charset) {
    return (folder.starts_with('-') ? "-- " : "") + shellQuoted(folder, charset);
}

// Why the roster will not open, with the chmod that opens it quoted so that pasting it names that
// very roster.
std::string refusalText(const RosterRefusal& refusal, const Charset& charset) {
    if (refusal.chmodTarget.empty())
        return refusal.reason;
    return refusal.reason + " (chmod u+w " + folderArgument(refusal.chmodTarget.string(), charset) + ")";
}

}  // namespace

std::string unopenedRosterLine(const std::filesystem::path& folder, const RosterRefusal& refusal,
                               const Charset& charset) {
    std::filesystem::path shown = std::filesystem::absolute(folder).lexically_normal();
    if (shown.has_relative_path() && shown.filename().empty())
        shown = shown.parent_path();
    return std::string(PROGRAM_NAME) + ": " + shown.string() + ": " + refusalText(refusal, charset) +
           "; name the game folder: " + PROGRAM_NAME + " DIR or " + PROGRAM_NAME + " -C DIR";
}

std::vector<std::string> otherGameFolderLines(const std::filesystem::path& folder, const Environment& player,
                                              const Charset& charset, InterruptSource& interrupts) {
    std::vector<std::string> lines;
    const std::optional<FileIdentity> refused = identityAt(folder, Links::follow);
    for (const std::string& found : dosboxGameFolders(player, interrupts)) {
        if (lines.size() >= FOLDERS_NAMED_MOST)
            break;
        if (!refused || identityAt(found, Links::follow) != refused)
            lines.push_back(std::string(PROGRAM_NAME) + " " + folderArgument(found, charset));
    }
    return lines;
}

std::string commandMessageLine(const RosterCommand& command, const std::string& message) {
    return messageLine(std::string(command.row->name) + ": " + message);
}

int runRosterCommand(GameFolder folder, const RosterCommand& command, const Charset& charset) {
    // A command has no terminal to give back: SIGINT and SIGTERM end it where it stands, but for a
    // write of the roster, which the locked roster finishes (or puts back) first.
    endOnStopSignals(commandMessageLine(command, "interrupted"), commandMessageLine(command, "terminated"));
    try {
        if (command.row->inGameFolder)
            findGameFiles(folder);
        return command.row->run(folder, command, charset);
    } catch (const JsonRefusal& refusal) {
        // A refusal quotes values and names from outside: none of their bytes may act on the terminal.
        // A character the roster cannot hold shows as its code point.
        return endWithRefusal(command, refusal, charset, [&charset](const std::string& text) {
            return cp437ToCharset(charset, utf8ToCp437Shown(text));
        });
    } catch (const CommandRefusal& refusal) {
        // The words of the command line come in the locale's set already.
        return endWithRefusal(command, refusal, charset,
                              [&charset](const std::string& text) { return withCodePointsShown(text, charset); });
    } catch (const IoFailure& failure) {
        return endWith(command, FILES_REFUSED_STATUS, failureMessage(failure), charset);
    } catch (const std::bad_alloc&) {
        return endWith(command, FILES_REFUSED_STATUS, "out of memory", charset);
    }
}

}  // namespace varnok
