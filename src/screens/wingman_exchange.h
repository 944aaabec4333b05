#pragma once
// Main-menu letter B: exporting a pilot's wingmen to the exchange file, or importing one from it.
#include "screens/session.h"

namespace varnok {

// Main-menu letter B: lets the player choose a pilot, then imports or exports its wingmen.
void runWingmanExchange(Session& session);

// Puts an entry of the exchange file in place of a wingman chosen by letter and offers to save the
// pilot, one wingman a pass, until Q. The imported wingman stays in the table even when the save is
// declined or refused. Returns saved when an import was saved.
PilotOutcome importWingmen(Session& session, LoadedPilot& loaded);

}  // namespace varnok
