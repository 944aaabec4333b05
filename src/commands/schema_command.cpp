// schema: a JSON Schema of what dump writes.
#include <cstdlib>

#include "base/standard_streams.h"
#include "commands/every_command.h"
#include "commands/pilot_schema.h"

namespace varnok {
namespace {

// Declares no words, and the function it returns uses neither folder nor charset: the schema is
// the same everywhere, and JSON is UTF-8 whatever the locale.
CommandRun declareSchema(CLI::App&, RosterCommand&) {
    return [](const GameFolder&, const RosterCommand&, const Charset&) {
        writeStandardOutput(pilotsSchema());
        return EXIT_SUCCESS;
    };
}

}  // namespace

// With inGameFolder false, runRosterCommand skips the roster check and findGameFiles, so schema
// also works outside a game folder.
extern const CommandRow SCHEMA_COMMAND = {
    .name = "schema",
    .synopsis = "",
    .description = "a JSON Schema of what dump writes",
    .details = "The schema is of draft 2020-12; its description says what apply checks besides.\n",
    .declare = declareSchema,
    .inGameFolder = false,
};

}  // namespace varnok
