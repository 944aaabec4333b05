#include "screens/wingman_exchange.h"

#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "exchange/exchange_file.h"
#include "screens/pilot_list.h"
#include "screens/save_confirmation.h"
#include "screens/wingman_choices.h"
#include "tui/answers.h"
#include "tui/menu.h"

namespace varnok {

namespace {

// The exchange file's entries shown on one page of the import list, labelled A to P: Q quits.
constexpr int ENTRIES_PER_PAGE = 16;
// The key that turns the import list to its next page (after the last, back to the first).
constexpr char NEXT_PAGE_KEY = '+';

// Every exchange screen starts its text on row 3.
constexpr int EXCHANGE_FIRST_ROW = 3;

constexpr std::string_view NOT_A_REGULAR_FILE = "Wingmen cannot be exchanged: vnokwing.dat is not a regular file.";
constexpr std::string_view CANNOT_CREATE = "Wingmen cannot be exchanged: vnokwing.dat could not be created:";
constexpr std::string_view CHANGED_SINCE_LISTED =
    "Entry not imported: the exchange file has changed since it was listed.";
constexpr std::string_view NOTHING_TO_IMPORT = "The exchange file holds no wingmen: there is nothing to import.";

// The messages name these bounds in their texts.
static_assert(EXCHANGE_MEDAL_MAX == 191 && EXCHANGE_LINE_MAX == 4096);

// What the player is told after an export.
constexpr std::string_view exportMessage(ExportRefusal fault) {
    switch (fault) {
    case ExportRefusal::none: return "Wingman exported...";
    case ExportRefusal::medalOutOfRange: return "Wingman not exported: its medal counts must lie between 0 and 191.";
    case ExportRefusal::lineEndInName:
        return "Wingman not exported: its name holds a line-end or end-of-file character.";
    case ExportRefusal::unknownRank: return "Wingman not exported: its rank is none of the known ranks.";
    case ExportRefusal::unknownFace: return "Wingman not exported: its face is none of the known faces.";
    case ExportRefusal::notRegularFile: return NOT_A_REGULAR_FILE;
    case ExportRefusal::locked: return "Wingman not exported: vnokwing.dat is locked by another program.";
    }
    return {};
}

// Why an entry is not imported; MEDAL_MARK stands for the unreadable medal's name.
constexpr std::string_view MEDAL_MARK = "<medal>";
constexpr std::string_view entryRefusalText(EntryRefusal fault) {
    switch (fault) {
    case EntryRefusal::none: return {};
    case EntryRefusal::missing:
    case EntryRefusal::changed: return CHANGED_SINCE_LISTED;
    case EntryRefusal::cutShort: return "Entry not imported: it is cut short by the end of the exchange file.";
    case EntryRefusal::unknownRank: return "Entry not imported: its rank line is none of the known ranks.";
    case EntryRefusal::unreadableMedal:
        return "Entry not imported: its <medal> medal line is empty or holds no medal count.";
    case EntryRefusal::unknownFace: return "Entry not imported: its face line is none of the known faces.";
    case EntryRefusal::lineTooLong: return "Entry not imported: one of its lines is longer than 4096 characters.";
    case EntryRefusal::notRegularFile: return NOT_A_REGULAR_FILE;
    }
    return {};
}

// The arrow, then a letter answer in the value colour, asked again until it is one of `accepted`.
char readChoice(Console& console, std::string_view arrow, std::string_view accepted) {
    writeText(console.screen, arrow);
    setColour(console.screen, VALUE_COLOUR);
    return askAgainBelow(console, readLetterAnswer(console), accepted, INVALID_SELECTION, PADDED_LONG_ARROW);
}

std::string faultMessage(const EntryReading& reading) {
    std::string text(entryRefusalText(reading.refusal));
    if (std::size_t at = text.find(MEDAL_MARK); at != std::string::npos) {
        std::string medal(MEDAL_NAMES.at(reading.medal));
        medal.erase(medal.find_last_not_of(' ') + 1);
        text.replace(at, MEDAL_MARK.size(), medal);
    }
    return text;
}

// What the page key does on one page of a list of several: the last page turns back to the first.
std::string pageKeyText(std::size_t page, bool last) {
    const std::string number = std::to_string(page + 1);
    return last ? ". Back to the first page of entries (this is page " + number + ", the last)"
                : ". Next page of entries (this is page " + number + ")";
}

// The rows of one page of entries, the row of Q and, when the list has more than one page, the
// page key's row. Returns the answers the page accepts.
std::string writeEntryPage(Screen& screen, const ExchangePage& shown, std::size_t page, bool paged) {
    std::string accepted;
    for (std::size_t i = 0; i < shown.entries.size(); ++i) {
        const char label = static_cast<char>('A' + i);
        accepted += label;
        writeHotkey(screen, label);
        writeText(screen, ". ");
        writeLine(screen, shown.entries[i].name);
    }
    writeHotkey(screen, 'Q');
    writeLine(screen, "uit");
    accepted += 'Q';
    if (paged) {
        // No total: counting the pages would mean reading the whole file.
        writeHotkey(screen, NEXT_PAGE_KEY);
        writeLine(screen, pageKeyText(page, !shown.next));
        accepted += NEXT_PAGE_KEY;
    }
    return accepted;
}

// The help of one page of the import list, whose entries are lettered from A to lastLetter.
HelpPage entryPageHelp(char lastLetter, bool paged, bool lastPage) {
    HelpPage page{.title = letterHelpTitle("the exchange file's entries"),
                  .keys = {},
                  .answer = {},
                  .goBack = "Q goes back to the choice of the wingman to replace."};
    page.keys.push_back({lastLetter == 'A' ? "A" : std::string{'A', '-', lastLetter},
                         "Put the entry of this letter in place of the wingman chosen."});
    page.keys.push_back({"Q", "Go back without importing."});
    if (paged)
        page.keys.push_back({std::string(1, NEXT_PAGE_KEY),
                             lastPage ? "Go back to the first page of entries." : "Turn to the next page of entries."});
    return page;
}

// The page of the import list being shown, and its number from 0. Pages turn only onwards, each
// read from where the one before it ended, so turning never reads the file from its start again.
struct EntryPages {
    std::size_t page = 0;
    ExchangePage shown{};
};

ExchangePage readPage(Console& console, const GameFolder& folder, long start) {
    return readExchangePage(folder, start, ENTRIES_PER_PAGE, console.terminal);
}

// Turns to the next page, or from the last one back to the first. A page that comes out empty
// (the file was cut short meanwhile) also leads back to the first.
void turnPage(Console& console, const GameFolder& folder, EntryPages& pages) {
    const std::optional<long> next = pages.shown.next;
    pages.page = next ? pages.page + 1 : 0;
    pages.shown = readPage(console, folder, next.value_or(0));
    if (pages.shown.entries.empty() && pages.page != 0) {
        pages.page = 0;
        pages.shown = readPage(console, folder, 0);
    }
}

// Lists the exchange file's entries a page at a time and returns the one picked, or nothing when
// the player quits or the file holds no entry. The list follows on under the replace question, or
// has a screen of its own, as every later page has.
std::optional<ListedEntry> chooseEntry(Console& console, const GameFolder& folder, bool followsOn) {
    Screen& screen = console.screen;
    if (followsOn) {
        setColour(screen, LABEL_COLOUR);
        writeLineEnd(screen);
    } else {
        startScreen(screen, EXCHANGE_FIRST_ROW);
    }
    EntryPages pages{.shown = readPage(console, folder, 0)};
    for (;;) {
        if (pages.shown.entries.empty()) {
            tellAndWait(console, NOTHING_TO_IMPORT);
            return std::nullopt;
        }
        writeLine(screen, "Which wingman do you want to import from disk?");
        writeLine(screen, "Wingmen names:");
        const bool paged = pages.page > 0 || pages.shown.next;
        const std::string accepted = writeEntryPage(screen, pages.shown, pages.page, paged);
        writeLineEnd(screen);
        const HelpWhileAsking help(
            console, entryPageHelp(static_cast<char>('A' + pages.shown.entries.size() - 1), paged, !pages.shown.next));
        const char answer = readChoice(console, "--> ", accepted);
        if (answer == 'Q')
            return std::nullopt;
        if (answer != NEXT_PAGE_KEY)
            return pages.shown.entries.at(static_cast<std::size_t>(answer - 'A'));
        turnPage(console, folder, pages);
        startScreen(screen, EXCHANGE_FIRST_ROW);
    }
}

// Which wingman a letter picks; Q picks none: it goes back to the main menu.
using WingmanChoices = std::span<const WingmanChoice>;

constexpr auto EXPORT_CHOICES =
    wingmanChoices(5, "Add the wingman of this letter to the exchange file.", 'Q', "Quit", "Go back to the main menu.");
static_assert(isSoundMenu(EXPORT_CHOICES));
constexpr auto REPLACE_CHOICES =
    wingmanChoices(4, "Replace the wingman of this letter with an entry of the exchange file.", 'Q', "Quit",
                   "Go back to the main menu.");
static_assert(isSoundMenu(REPLACE_CHOICES));

// The texts of a screen that asks for one of the four wingmen; an empty text leaves its row out.
struct WingmanQuestion {
    std::string_view heading;
    std::string_view namesLine;
    WingmanChoices choices;
    std::string_view question;
    std::string_view arrow;
    MenuHelp help;
};
constexpr WingmanQuestion EXPORT_QUESTION = {
    .heading = "Which wingman do you want to export to disk?",
    .namesLine = "Wingmen names:",
    .choices = EXPORT_CHOICES,
    .question = "Which wingman do you want to export?",
    .arrow = "---> ",
    .help = {.title = "exporting a wingman", .goBack = "Q goes back to the main menu."}};
constexpr WingmanQuestion REPLACE_QUESTION = {
    .heading = "Which wingman do you want to replace?",
    .namesLine = "",
    .choices = REPLACE_CHOICES,
    .question = "",
    .arrow = "--> ",
    .help = {.title = "importing a wingman", .goBack = "Q goes back to the main menu."}};

// Asks which wingman; returns its index, or nothing on Q.
std::optional<int> chooseWingman(Console& console, const WingmanTable& wingmen, const WingmanQuestion& texts) {
    Screen& screen = console.screen;
    startScreen(screen, EXCHANGE_FIRST_ROW);
    writeLine(screen, texts.heading);
    if (!texts.namesLine.empty())
        writeLine(screen, texts.namesLine);
    writeWingmanChoices(screen, wingmen, texts.choices);
    // One row stays empty under the last choice.
    moveCursor(screen, 1, texts.choices.back().place->row + 2);
    if (!texts.question.empty())
        writeLine(screen, texts.question);
    return askMenuBelow(console, texts.choices, texts.arrow, texts.help).action;
}

// A pipe or device in place of the exchange file would hold the editor or feed it without end,
// and a game folder that may only be read cannot take the missing file: the player is told so on
// a screen of its own. Returns whether that happened.
bool refusedExchangeFile(Console& console, const GameFolder& folder) {
    const ExchangeAccess access = exchangeAccess(folder);
    switch (access.refusal) {
    case ExchangeFileRefusal::none: return false;
    case ExchangeFileRefusal::notRegularFile:
        startScreen(console.screen, EXCHANGE_FIRST_ROW);
        tellAndWait(console, NOT_A_REGULAR_FILE);
        return true;
    case ExchangeFileRefusal::cannotCreate:
        startScreen(console.screen, EXCHANGE_FIRST_ROW);
        // The system's reason on a row of its own: with it, the message would not fit one row.
        setColour(console.screen, LABEL_COLOUR);
        writeLine(console.screen, CANNOT_CREATE);
        tellAndWait(console, std::string(std::strerror(access.error)) + ".");
        return true;
    }
    return false;
}

// Whether the entry read is no longer the one the list showed: the list is then shown again.
bool entryMovedOn(const EntryReading& reading) {
    return reading.refusal == EntryRefusal::changed || reading.refusal == EntryRefusal::missing;
}

// The shell's line for an export: the wingman, the pilot it came from and the file it went to.
std::string exportedLine(const Session& session, const LoadedPilot& loaded, int wingman) {
    const Terminal& terminal = session.console.terminal;
    return "exported wingman " + std::string(1, static_cast<char>('A' + wingman)) + " \"" +
           terminal.inTerminalCharset(nameText(loaded.wingmen.at(static_cast<std::size_t>(wingman)).name)) + "\" of " +
           pilotInSlot(terminal, loaded) + " to " + exchangePath(session.folder).filename().string();
}

// Appends wingmen chosen by letter to the exchange file, one a pass, until Q.
void exportWingmen(Session& session, const LoadedPilot& loaded) {
    Console& console = session.console;
    const GameFolder& folder = session.folder;
    if (refusedExchangeFile(console, folder))
        return;
    while (std::optional<int> wingman = chooseWingman(console, loaded.wingmen, EXPORT_QUESTION)) {
        setColour(console.screen, LABEL_COLOUR);
        const ExportRefusal fault = appendWingman(folder, loaded.wingmen, *wingman, console.terminal);
        if (fault == ExportRefusal::none)
            session.writesDone.push_back(exportedLine(session, loaded, *wingman));
        tellAndWait(console, exportMessage(fault));
        if (fault == ExportRefusal::notRegularFile)
            return;
    }
}

}  // namespace

PilotOutcome importWingmen(Session& session, LoadedPilot& loaded) {
    Console& console = session.console;
    const GameFolder& folder = session.folder;
    PilotOutcome outcome = PilotOutcome::discarded;
    if (refusedExchangeFile(console, folder))
        return outcome;
    while (std::optional<int> wingman = chooseWingman(console, loaded.wingmen, REPLACE_QUESTION)) {
        std::optional<ListedEntry> entry = chooseEntry(console, folder, true);
        EntryReading reading;
        while (entry &&
               entryMovedOn(reading = readWingman(folder, *entry, loaded.wingmen, *wingman, console.terminal))) {
            tellAndWait(console, faultMessage(reading));
            entry = chooseEntry(console, folder, false);
        }
        if (!entry)
            continue;
        if (reading.refusal == EntryRefusal::notRegularFile) {
            tellAndWait(console, NOT_A_REGULAR_FILE);
            return outcome;
        }
        if (!reading.valid()) {
            tellAndWait(console, faultMessage(reading));
            continue;
        }
        if (savePilot(session, loaded))
            outcome = PilotOutcome::saved;
        tellAndWait(console, "Wingman data imported...");
    }
    return outcome;
}

namespace {

// What the first question's letters run on the chosen pilot.
using ExchangeAction = void (*)(Session&, LoadedPilot&);

void importInto(Session& session, LoadedPilot& loaded) { importWingmen(session, loaded); }
void exportFrom(Session& session, LoadedPilot& loaded) { exportWingmen(session, loaded); }

// Both hotkeys stand in one sentence, in lower case.
constexpr std::array<MenuEntry<ExchangeAction>, 2> EXCHANGE_MENU = {{
    {'I', HotkeyPlace{1, 3, "Do you want to import or ", 15},
     "Put an entry of the exchange file in place of one of the pilot's wingmen.", importInto},
    {'E', HotkeyPlace{26, 3, "export a wingman to or from this pilot?"},
     "Add one of the pilot's wingmen to the exchange file.", exportFrom},
}};
static_assert(isSoundMenu(EXCHANGE_MENU));

}  // namespace

void runWingmanExchange(Session& session) {
    std::optional<LoadedPilot> chosen = choosePilot(session);
    if (!chosen)
        return;
    LoadedPilot& loaded = *chosen;
    Screen& screen = session.console.screen;
    startScreen(screen);
    writeMenuPlaces(screen, EXCHANGE_MENU);
    moveCursor(screen, 1, 4);
    writeText(screen, "--> ");
    setColour(screen, VALUE_COLOUR);
    const HelpWhileAsking help(session.console,
                               menuHelpPage(EXCHANGE_MENU, {.title = "exchanging wingmen",
                                                            .goBack = "Any other answer goes back to the main menu."}));
    // Any other answer goes back to the main menu without a word.
    if (const auto* entry = findMenuEntry(EXCHANGE_MENU, asciiUpper(readLetterAnswer(session.console))))
        workOnPilot(session, loaded, [&] { entry->action(session, loaded); });
}

}  // namespace varnok
