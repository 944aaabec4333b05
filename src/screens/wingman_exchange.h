#pragma once
// Main-menu letter B: exporting a pilot's wingmen to the exchange file, or importing one from it.
#include "screens/program.h"

namespace varnok {

// The exchange file's entries shown on one page of the import list, labelled A to P: Q quits.
constexpr int ENTRIES_PER_PAGE = 16;
// The key that turns the import list to its next page (after the last, back to the first).
constexpr char NEXT_PAGE_KEY = '+';

// Picks and loads a pilot into the program-wide records, then imports or exports its wingmen.
void runWingmanExchange(Program& program);

// Appends wingmen chosen by letter to the exchange file, one a pass, until Q.
void exportWingmen(Console& console, const GameFolder& folder, const WingmanTable& wingmen);

// Puts an entry of the exchange file in place of a wingman chosen by letter and offers to save the
// pilot, one wingman a pass, until Q. The imported wingman stays in the table even when the save is
// declined or refused.
void importWingmen(Console& console, const GameFolder& folder, const PilotRecord& pilot, WingmanTable& wingmen,
                   int pilotIndex, SaveGuard& saveGuard, bool& editDone);

} // namespace varnok
