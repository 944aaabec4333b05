#include "screens/save_confirmation.h"

#include <string_view>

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

// A yes-or-no question on row 15 with its arrow under it, and the notice, if any, above it.
bool askYesOrNo(Console& console, std::string_view notice, std::string_view question, const YesOrNoHelp& help) {
    const HelpWhileAsking shown(console, yesOrNoHelpPage(help));
    Screen& screen = console.screen;
    startScreen(screen);
    if (!notice.empty())
        writeAt(screen, 5, 14, notice);
    writeAt(screen, 5, 15, question);
    writeAt(screen, 5, 16, "--> ");
    setColour(screen, VALUE_COLOUR);
    char answer = askAgainOnFixedRows(console, readLetterAnswer(console), "YN", CONFIRMATION_REPROMPT);
    setColour(screen, LABEL_COLOUR);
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
        const WriteResult result =
            writePilotGuarded(folder, slot, pilot, wingmen, saveGuard, changed, console.terminal, backup);
        switch (result.outcome) {
        case WriteOutcome::written:
        case WriteOutcome::unchanged:
        case WriteOutcome::noBackup:
        case WriteOutcome::otherSize:
            return {
                .written = true, .withoutBackup = backup == BackupChoice::skipped, .backupNotice = result.backupNotice};
        case WriteOutcome::locked: tellAndWait(console, ROSTER_LOCKED); return {};
        case WriteOutcome::backupFailed:
            if (!askYesOrNo(console, result.backupFault, SAVE_WITHOUT_BACKUP, NO_BACKUP_HELP))
                return {};
            backup = BackupChoice::skipped;
            break;
        case WriteOutcome::changedOnDisk:
            if (!askYesOrNo(console, CHANGED_ON_DISK, OVERWRITE_QUESTION, OVERWRITE_HELP))
                return {};
            changed = ChangedSlot::overwrite;
            break;
        }
    }
}

bool savePilot(Session& session, LoadedPilot& loaded) {
    SaveGuard guard{.slotOnDisk = loaded.slotAsLoaded, .backupMade = session.backupMade};
    const SaveResult saved =
        savePilot(session.console, session.folder, loaded.pilot, loaded.wingmen, loaded.slot, guard);
    loaded.slotAsLoaded = guard.slotOnDisk;
    if (saved.written)
        noteSave(session, loaded, saved, guard.backupMade && !session.backupMade);
    session.backupMade = guard.backupMade;
    return saved.written;
}

}  // namespace varnok
