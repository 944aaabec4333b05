// dump [SLOT]...: the pilots as JSON.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "base/standard_streams.h"
#include "commands/command_refusal.h"
#include "commands/command_words.h"
#include "commands/every_command.h"
#include "commands/field_changes.h"
#include "commands/pilot_json.h"
#include "roster/roster_file.h"

namespace varnok {
namespace {

// The words of dump.
struct DumpArguments {
    std::vector<int> slots;  // 0 to 5, in the order given; none for all six
};

int dumpSlots(const GameFolder& folder, const DumpArguments& arguments) {
    std::vector<int> slots = arguments.slots;
    // apply refuses a slot given twice: so does dump, whose output apply takes.
    for (auto slot = slots.begin(); slot != slots.end(); ++slot)
        if (std::find(slots.begin(), slot, *slot) != slot)
            throw CommandRefusal(slotShown(*slot) + " is given twice");
    if (slots.empty())
        for (int slot = 0; slot < SLOT_COUNT; ++slot)
            slots.push_back(slot);
    writeStandardOutput(pilotsJson(readRosterBytes(rosterPath(folder)), slots));
    return EXIT_SUCCESS;
}

CommandRun declareDump(CLI::App& app, RosterCommand&) {
    auto arguments = std::make_shared<DumpArguments>();
    app.add_option_function<std::vector<std::string>>(
        "SLOT",
        [arguments](const std::vector<std::string>& words) {
            for (const std::string& word : words)
                arguments->slots.push_back(slotOfWord(word));
        },
        "slot numbers, 1 to 6 (all six by default)");
    return [arguments](const GameFolder& folder, const RosterCommand&, const Charset&) {
        return dumpSlots(folder, *arguments);
    };
}

}  // namespace

extern const CommandRow DUMP_COMMAND = {
    .name = "dump",
    .synopsis = "[SLOT]...",
    .description = "the pilots as JSON (all six by default)",
    .details = "",
    .declare = declareDump,
    .arguments = WordKind::slot,
};

}  // namespace varnok
