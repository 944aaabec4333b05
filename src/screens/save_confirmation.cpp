#include "screens/save_confirmation.h"

#include <string_view>
#include <vector>

#include "base/failure.h"
#include "roster/field_differences.h"

#include "screens/pilot_list.h"
#include "tui/answers.h"
#include "tui/menu.h"

namespace varnok {
namespace {

constexpr std::string_view CHANGED_ON_DISK = "roster.dat was changed by another program since this pilot was loaded.";
constexpr std::string_view OVERWRITE_QUESTION = "Do you want to overwrite it with this pilot record?";
constexpr std::string_view ROSTER_LOCKED = "Pilot not saved: roster.dat is locked by another program.";
constexpr std::string_view SAVE_WITHOUT_BACKUP = "Save without a backup? (Y/N)";

constexpr FixedRowReprompt CONFIRMATION_REPROMPT{.column = 5,
                                                 .messageRow = 16,
                                                 .message = "Please type in a 'Y' or 'N'.",
                                                 .paddedArrow = "-->     ",
                                                 .answerColumn = 10,
                                                 .messageColour = LABEL_COLOUR};

// What Y does at a yes-or-no question, for its help; N never writes anything.
struct YesOrNoHelp {
    std::string_view title;
    std::string_view yes;
};
constexpr YesOrNoHelp SAVE_HELP{.title = "saving the pilot", .yes = "Write the pilot into roster.dat."};
constexpr YesOrNoHelp NO_BACKUP_HELP{.title = "saving without a backup",
                                     .yes = "Write the pilot into roster.dat although no backup could be made."};
constexpr YesOrNoHelp OVERWRITE_HELP{.title = "a pilot changed by another program",
                                     .yes = "Write this pilot over the one the other program saved."};

HelpPage yesOrNoHelpPage(const YesOrNoHelp& help) {
    return {.title = letterHelpTitle(help.title),
            .keys = {{"Y", std::string(help.yes)}, {"N", "Do not save, and go back."}},
            .answer = {},
            .goBack = "N goes back without writing anything."};
}

// The text column of the questions, and the rows under a question's answer and its re-prompt
// where the overwrite question lists what the other program changed.
constexpr int QUESTION_COLUMN = 5;
constexpr int FIRST_CHANGE_ROW = 18;
// Seven lines of changes, and on the last row how many more there are; none of them is written on
// the last column of the last row, which would scroll the screen.
constexpr std::size_t CHANGE_LINES_MOST = SCREEN_ROWS - FIRST_CHANGE_ROW;
static_assert(CONFIRMATION_REPROMPT.messageRow + 1 < FIRST_CHANGE_ROW, "the list stays clear of the re-prompt");

// Text cut to what fits from column to the screen's edge; "..." ends a text cut short.
std::string cutToScreen(std::string text, int column) {
    constexpr std::string_view CUT_MARK = "...";
    const auto room = static_cast<std::size_t>(SCREEN_COLUMNS - column + 1);
    if (text.size() > room)
        text = text.substr(0, room - CUT_MARK.size()) + std::string(CUT_MARK);
    return text;
}

// What another program changed in the slot since it was loaded, one line a field as the diff
// command shows it, with what the save of this pilot does to bytes that show nothing: at most
// CHANGE_LINES_MOST, and then a line that says how many more there are.
std::vector<std::string> changeLines(const SaveGuard& guard, const SlotRecords& saved) {
    const SlotDifferences differences = slotDifferences(slotPairOf(guard.slotOnDisk, guard.slotFound), saved);
    std::vector<std::string> lines;
    for (const FieldDifference& field : differences.fields)
        lines.push_back(std::string(field.key) + ": " + differenceText(field));
    if (differences.otherBytesDiffer)
        lines.emplace_back(differences.fields.empty()
                               ? "Only bytes this editor does not know were changed; a save keeps them."
                               : "Bytes this editor does not know were changed too; a save keeps them.");
    if (lines.size() > CHANGE_LINES_MOST) {
        const std::size_t more = lines.size() - CHANGE_LINES_MOST;
        lines.resize(CHANGE_LINES_MOST);
        lines.push_back("and " + std::to_string(more) + " more");
    }
    return lines;
}

// A yes-or-no question on row 15 with its arrow under it, the notice, if any, above it, and the
// details, if any, from row FIRST_CHANGE_ROW on.
bool askYesOrNo(Console& console, std::string_view notice, std::string_view question, const YesOrNoHelp& help,
                const std::vector<std::string>& details = {}) {
    const HelpWhileAsking shown(console, yesOrNoHelpPage(help));
    Screen& screen = console.screen;
    startScreen(screen);
    if (!notice.empty())
        writeAt(screen, QUESTION_COLUMN, 14, notice);
    int row = FIRST_CHANGE_ROW;
    for (const std::string& line : details)
        writeAt(screen, QUESTION_COLUMN, row++, cutToScreen(line, QUESTION_COLUMN));
    writeAt(screen, QUESTION_COLUMN, 15, question);
    writeAt(screen, QUESTION_COLUMN, 16, "--> ");
    setColour(screen, VALUE_COLOUR);
    char answer = askAgainOnFixedRows(console, readLetterAnswer(console), "YN", CONFIRMATION_REPROMPT);
    setColour(screen, LABEL_COLOUR);
    // A message written under the answer (the import's) must not stand among the details.
    if (!details.empty())
        clearRowsFrom(screen, FIRST_CHANGE_ROW);
    return asciiUpper(answer) == 'Y';
}

// The shell's line for a save: the pilot's name, its slot and the backup that holds the roster
// as it was; backupMadeNow tells the run's first backup from one an earlier save made.
std::string savedLine(const Session& session, const LoadedPilot& loaded, const SaveResult& saved, bool backupMadeNow) {
    const std::string line = "saved " + pilotInSlot(session.console.terminal, loaded) + "; ";
    const std::string backup = rosterBackupPath(session.folder).filename().string();
    if (saved.withoutBackup)
        return line + "no backup";
    if (backupMadeNow)
        return line + "backup: " + backup;
    return line + "backup: " + backup + ", made at this run's first save";
}

void noteSave(Session& session, const LoadedPilot& loaded, const SaveResult& saved, bool backupMadeNow) {
    session.writesDone.push_back(savedLine(session, loaded, saved, backupMadeNow));
    if (!saved.backupNotice.empty())
        session.writesDone.push_back(saved.backupNotice);
}

}  // namespace

SaveResult savePilot(Console& console, const GameFolder& folder, const PilotRecord& pilot, const WingmanTable& wingmen,
                     int slot, SaveGuard& saveGuard) {
    if (!askYesOrNo(console, "", "Are you sure you want to change this pilot record?", SAVE_HELP))
        return {};
    ChangedSlot changed = ChangedSlot::keep;
    BackupChoice backup = BackupChoice::required;
    // Each answer settles one reason not to write, so the save is tried at most three times.
    for (;;) {
        const SaveWrite result =
            writePilotGuarded(folder, slot, pilot, wingmen, saveGuard, changed, console.terminal, backup);
        switch (result.outcome) {
        case SaveOutcome::written:
            return {.written = true,
                    .withoutBackup = backup == BackupChoice::skipped,
                    .backupNotice = result.backupNotice,
                    .closeFailure = result.closeFailure};
        case SaveOutcome::locked: tellAndWait(console, ROSTER_LOCKED); return {};
        case SaveOutcome::backupFailed:
            if (!askYesOrNo(console, result.backupFault, SAVE_WITHOUT_BACKUP, NO_BACKUP_HELP))
                return {};
            backup = BackupChoice::skipped;
            break;
        case SaveOutcome::changedOnDisk:
            if (!askYesOrNo(console, CHANGED_ON_DISK, OVERWRITE_QUESTION, OVERWRITE_HELP,
                            changeLines(saveGuard, {.pilot = pilot, .wingmen = wingmen})))
                return {};
            changed = ChangedSlot::overwrite;
            break;
        }
    }
}

bool savePilot(Session& session, LoadedPilot& loaded) {
    SaveGuard guard{.slotOnDisk = loaded.slotAsLoaded, .backupMade = session.backupMade};
    SaveResult saved;
    try {
        saved = savePilot(session.console, session.folder, loaded.pilot, loaded.wingmen, loaded.slot, guard);
    } catch (const IoFailure&) {
        loaded.saveFailed = true;
        throw;
    }
    loaded.slotAsLoaded = guard.slotOnDisk;
    if (saved.written)
        noteSave(session, loaded, saved, guard.backupMade && !session.backupMade);
    session.backupMade = guard.backupMade;
    // The slot is written: the shell is told of the save before the failure's line.
    if (saved.closeFailure)
        throw *saved.closeFailure;
    return saved.written;
}

}  // namespace varnok
