/*
 * Tells what a prepared write would do: a locked roster is refused, an empty set of slots becomes
 * the unchanged notice, and otherwise the before and after images of each slot go through the
 * functions that make diff's lines.
 */
#include "commands/dry_run.h"

#include "commands/command_messages.h"
#include "commands/field_changes.h"
#include "commands/roster_diff.h"

namespace varnok {

void showPreparedWrite(const RosterCommand& command, const PreparedWrite& prepared, const std::string& unchanged,
                       const Charset& charset) {
    // Tested ahead of the slots, so that a locked roster is refused and not told as unchanged.
    if (prepared.outcome == PreparedOutcome::locked)
        refuseLockedRoster(prepared.roster);
    if (prepared.slots.empty()) {
        tellNotice(command, unchanged, charset);
        return;
    }
    std::vector<std::string> lines;
    for (const auto& [slot, images] : prepared.slots) {
        const std::vector<std::string> slotLines =
            slotDifferenceLines(slot, slotDifferences(slotPairOf(images.before, images.after)));
        lines.insert(lines.end(), slotLines.begin(), slotLines.end());
    }
    writeLines(lines, charset);
}

}  // namespace varnok
