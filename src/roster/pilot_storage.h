#pragma once
// Loading one pilot slot into the records, and writing the records back into it.
#include <cstdint>

#include "console/terminal.h"
#include "roster/game_folder.h"
#include "roster/records.h"

// Decodes slot (0 to 5) of "roster.dat" into pilot and wingmen. The file is opened once.
void loadPilot(const GameFolder& folder, int slot, PilotRecord& pilot, WingmanTable& wingmen);

// Writes every field the editor owns into slot (0 to 5), and nothing else. A label that is no
// row of its table, or a number the file cannot hold, is not written: the slot keeps its byte.
void writePilot(const GameFolder& folder, int slot, const PilotRecord& pilot, const WingmanTable& wingmen);

// Asks "Are you sure you want to change this pilot record?"; on Y writes the slot and sets editDone.
void savePilot(Console& console, const GameFolder& folder, const PilotRecord& pilot, const WingmanTable& wingmen,
               int slot, bool& editDone);
