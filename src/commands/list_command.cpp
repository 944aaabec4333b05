// list: the six slots, one line each.
#include <cstdlib>

#include "commands/command_messages.h"
#include "commands/every_command.h"
#include "roster/roster_file.h"
#include "roster/roster_slots.h"

namespace varnok {
namespace {

// A stored name without the 0 byte that ends it.
std::string shownName(std::string stored) {
    // The test for empty comes first because back() on an empty string is undefined. One 0 byte at
    // most is dropped, and only at the end.
    if (!stored.empty() && stored.back() == '\0')
        stored.pop_back();
    return stored;
}

int listSlots(const GameFolder& folder, const Charset& charset) {
    const StoredNames names = storedNamesOf(readRosterBytes(rosterPath(folder)));
    std::vector<std::string> lines;
    // Slots count from 0 in the code and from 1 on the screen: names[0] is shown after "1" and two
    // blanks, as the row's details promise.
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        lines.push_back(std::to_string(slot + 1) + "  " + shownName(names[static_cast<std::size_t>(slot)]));
    writeLines(lines, charset);
    return EXIT_SUCCESS;
}

CommandRun declareList(CLI::App&, RosterCommand&) {
    return [](const GameFolder& folder, const RosterCommand&, const Charset& charset) {
        return listSlots(folder, charset);
    };
}

}  // namespace

// A const at namespace scope is local to its file by default; extern lets other files link to this
// row.
extern const CommandRow LIST_COMMAND = {
    .name = "list",
    .synopsis = "",
    .description = "the six slots, one line each",
    .details = "Each line is the slot number, two blanks and the pilot's name.\n",
    .declare = declareList,
};

}  // namespace varnok
