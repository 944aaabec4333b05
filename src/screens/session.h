#pragma once
// The state of a run: what the whole run shares, and the pilot that choosing one loaded.
#include <string>
#include <vector>

#include "base/environment.h"
#include "report/printer.h"
#include "roster/game_folder.h"
#include "roster/records.h"
#include "roster/roster_access.h"
#include "roster/slot_codec.h"
#include "tui/terminal.h"

namespace varnok {

// What the whole run shares: its console, the game folder, the environment read at the start (the
// home folder a report's "~/" stands for, the printer named), how to print, whether this run has
// backed "roster.dat" up (only its first save does), what it has written so far, the changes its
// end lost, and why the roster could not be opened at the start (empty when it could), said in the
// shell once the screen is given back.
struct Session {
    Console& console;
    GameFolder folder;
    Environment environment{};
    PrinterSettings printer{};
    bool backupMade = false;
    RosterRefusal rosterRefusal{};
    // One line for each write of the run, in the order done ("saved pilot ..."), in the
    // terminal's character set: the shell is told them once the terminal is given back.
    std::vector<std::string> writesDone{};
    // The shell's line for a pilot whose changes the run's end lost (`pilot "Tomas Ruud" in slot 2
    // was not saved`), told after the writes; empty when there is none.
    std::string changesLost{};
};

// A pilot as choosing it loaded it: its slot and records, the slot's bytes as loaded (what a save
// compares the disk with) and whether the pilot screen shows its phoenix count.
struct LoadedPilot {
    int slot = 0;
    PilotRecord pilot{};
    WingmanTable wingmen{};
    SlotImage slotAsLoaded{};
    bool showsPhoenixes = false;
    // A save of it failed on its way: the failure's own line tells what became of the slot, which
    // may hold the edits already (a save is not undone), so the run's end does not call them lost.
    bool saveFailed = false;
};

// What became of a loaded pilot's changes when the screen that made them returns.
enum class PilotOutcome { saved, discarded };

}  // namespace varnok
