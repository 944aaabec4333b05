// show SLOT: a pilot's record, as the report writes it.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <memory>
#include <optional>

#include "base/cp437.h"
#include "commands/command_messages.h"
#include "commands/command_words.h"
#include "commands/every_command.h"
#include "report/pilot_report.h"
#include "roster/roster_file.h"
#include "roster/roster_slots.h"

namespace varnok {
namespace {

// The words of show.
struct ShowArguments {
    // Empty until SLOT is parsed; the final callback in declareShow refuses a command line that
    // leaves it so.
    std::optional<int> slot;  // 0 to 5
};

// Dereferences the slot unchecked, relying on declareShow to have refused a missing one before the
// run.
int showSlot(const GameFolder& folder, const ShowArguments& arguments, const Charset& charset) {
    const SlotRecords records = slotRecordsOf(readRosterBytes(rosterPath(folder)), *arguments.slot);
    writeLines(reportLines(reportText(records.pilot, records.wingmen)), charset);
    return EXIT_SUCCESS;
}

// The slot word is turned into an index while parsing, and the returned function uses it later
// through the shared arguments, which outlive this call.
CommandRun declareShow(CLI::App& app, RosterCommand&) {
    auto arguments = std::make_shared<ShowArguments>();
    app.add_option_function<std::string>(
        "SLOT", [arguments](const std::string& word) { arguments->slot = slotOfWord(word); },
        "the slot number, 1 to 6");
    // Without a SLOT word the option's callback does not run, so its absence can be noticed only
    // here, after parsing.
    app.final_callback([arguments] {
        if (!arguments->slot)
            throw CommandUsage("no SLOT given");
    });
    return [arguments](const GameFolder& folder, const RosterCommand&, const Charset& charset) {
        return showSlot(folder, *arguments, charset);
    };
}

}  // namespace

extern const CommandRow SHOW_COMMAND = {
    .name = "show",
    .synopsis = "SLOT",
    .description = "a pilot's record, as the report writes it",
    .details = "",
    .declare = declareShow,
    .arguments = WordKind::slot,
};

}  // namespace varnok
