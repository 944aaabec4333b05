#pragma once
// "roster.dat" on disk: the six stored names, and one slot loaded or written as a whole image.
// Every access opens the file for reading and writing, transfers what it needs in one positional
// read (and one write) and closes it again.
#include <array>
#include <string>

#include "roster/game_folder.h"
#include "roster/records.h"
#include "roster/roster_layout.h"

namespace varnok {

// A stored pilot name as its room holds it: the bytes up to and including the first 0 byte, or
// the whole room when it holds none.
using StoredNames = std::array<std::string, SLOT_COUNT>;

// Reads the six name rooms in one read. A file that ends inside a name is READ_PAST_END.
StoredNames listPilotNames(const GameFolder& folder);

// Decodes slot (0 to 5) of "roster.dat" into pilot and wingmen, from one read of its bytes.
void loadPilot(const GameFolder& folder, int slot, PilotRecord& pilot, WingmanTable& wingmen);

// Writes every field the editor owns into slot (0 to 5), and nothing else: the slot's bytes are
// read, the records encoded into them, and the image written back in one write, then flushed to
// the disk. A label that is no row of its table, or a number the file cannot hold, is not
// written: the slot keeps its byte. A file too short to hold the slot is WRITE_INCOMPLETE, and
// nothing is written.
void writePilot(const GameFolder& folder, int slot, const PilotRecord& pilot, const WingmanTable& wingmen);

} // namespace varnok
