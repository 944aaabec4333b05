#pragma once
// Two rosters told apart field by field, on the stored bytes as well as the values shown.
#include <string>
#include <vector>

#include "roster/field_differences.h"
#include "roster/roster_slots.h"

namespace varnok {

// One line (code page 437, without its line end) per field whose bytes differ between before and
// after: `slot 2 rank: "1LT" -> "CPT"`, with the codes where two codes share a label, or where the
// value is the same, the bytes that differ and what a save does to them (`slot 2 phoenixes: bytes
// 205-207 differ; a save with 0 phoenixes clears them`); and one per slot whose bytes outside the
// known fields differ. Empty when the slots are the same.
std::vector<std::string> rosterDifferences(const RosterBytes& before, const RosterBytes& after);

// The lines of rosterDifferences that tell slot (0 to 5) apart.
std::vector<std::string> slotDifferenceLines(int slot, const SlotDifferences& differences);

// How slot (0 to 5) differs between before and after, as far as each holds it.
SlotDifferences slotDifferencesOf(const RosterBytes& before, const RosterBytes& after, int slot);

}  // namespace varnok
