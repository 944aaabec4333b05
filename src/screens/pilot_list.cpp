/*
 * Turns a typed pilot number into a loaded slot and later tells whether that slot's records have
 * changed. Choosing runs first and yields a 0-based slot, which loading uses to fill the pilot,
 * the wingmen and the slot content they came from. That kept content is the baseline for the later
 * check, so it has to match what was last loaded or saved.
 */
#include "screens/pilot_list.h"

#include "roster/roster_file.h"
#include "roster/slot_codec.h"
#include "tui/answers.h"

namespace varnok {

std::optional<int> selectPilot(Console& console, const GameFolder& folder) {
    const StoredNames names = listPilotNames(folder, console.terminal);
    Screen& screen = console.screen;
    startScreen(screen);
    for (int k = 1; k <= SLOT_COUNT; ++k) {
        writeNumber(screen, k);
        writeText(screen, ".  ");
        // A stored name is shown as it is, its 0 byte as an empty cell.
        writeLine(screen, names[static_cast<std::size_t>(k - 1)]);
    }
    writeLineEnd(screen);
    writeLine(screen, "Which pilot do you want to edit?");
    writeText(screen, "---> ");
    setColour(screen, VALUE_COLOUR);
    return askLeavably(console, "the main menu", [&] {
        HelpPage page = promptHelp(console, "the list of pilots", "The number of a pilot, from 1 to 6.", {});
        page.goBack = "Esc goes back to the main menu. Choosing a pilot writes nothing.";
        const HelpWhileAsking help(console, std::move(page));
        const NumberAnswer answer = readNumberAnswer(console);
        // The first answer is handed on to the range check, which yields 1 to 6; typing 2
        // therefore returns slot 1.
        return askAgainInRange(console, "number between 1 and 6.", 1, SLOT_COUNT, answer) - 1;
    });
}

LoadedPilot loadSlot(const GameFolder& folder, int slot, InterruptSource& interrupts) {
    LoadedPilot loaded{.slot = slot};
    loaded.slotAsLoaded = loadPilot(folder, slot, loaded.pilot, loaded.wingmen, interrupts);
    loaded.showsPhoenixes = phoenixLineShown(folder);
    return loaded;
}

std::optional<LoadedPilot> choosePilot(Session& session) {
    const std::optional<int> slot = selectPilot(session.console, session.folder);
    // Esc leaves no slot, so nothing is loaded.
    if (!slot)
        return std::nullopt;
    return loadSlot(session.folder, *slot, session.console.terminal);
}

std::string pilotInSlot(const Terminal& terminal, const LoadedPilot& loaded) {
    return "pilot \"" + terminal.inTerminalCharset(nameText(loaded.pilot.name)) + "\" in slot " +
           std::to_string(loaded.slot + 1);
}

bool hasUnsavedChanges(const LoadedPilot& loaded) {
    // Decodes the baseline afresh and compares records, not bytes, so a value changed and then
    // changed back counts as unchanged.
    SlotRecords inSlot;
    decodeSlot(loaded.slotAsLoaded, inSlot.pilot, inSlot.wingmen);
    return inSlot != SlotRecords{.pilot = loaded.pilot, .wingmen = loaded.wingmen};
}

void noteChangesLost(Session& session, const LoadedPilot& loaded) {
    // After a failed save this leaves changesLost as it stands and skips the decoding.
    if (!loaded.saveFailed && hasUnsavedChanges(loaded))
        session.changesLost = pilotInSlot(session.console.terminal, loaded) + " was not saved";
}

}  // namespace varnok
