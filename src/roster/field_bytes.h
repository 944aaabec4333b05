#pragma once
// Where each field of the catalogue lies in a slot, learnt from the slot codec itself, so that a
// comparison of two slots can tell the bytes of a field from the simulation's own.
#include <vector>

#include "roster/pilot_fields.h"

namespace varnok {

// The offsets in a slot image of the bytes the codec writes for row: a name's whole room up to its
// longest name and the 0 byte, the bytes of a word that its values reach, the one byte of a code.
std::vector<int> fieldOffsets(const FieldRow& row);

} // namespace varnok
