#pragma once
// Main-menu letter B: exporting a pilot's wingmen to the exchange file, or importing one from it.
#include "screens/session.h"

namespace varnok {

// The exchange file's entries shown on one page of the import list, labelled A to P: Q quits.
constexpr int ENTRIES_PER_PAGE = 16;
// The key that turns the import list to its next page (after the last, back to the first).
constexpr char NEXT_PAGE_KEY = '+';

// Main-menu letter B: lets the player choose a pilot, then imports or exports its wingmen.
void runWingmanExchange(Session& session);

// Appends wingmen chosen by letter to the exchange file, one a pass, until Q.
void exportWingmen(Console& console, const GameFolder& folder, const WingmanTable& wingmen);

// Puts an entry of the exchange file in place of a wingman chosen by letter and offers to save the
// pilot, one wingman a pass, until Q. The imported wingman stays in the table even when the save is
// declined or refused. Returns saved when an import was saved.
PilotOutcome importWingmen(Session& session, LoadedPilot& loaded);

} // namespace varnok
