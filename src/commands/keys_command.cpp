// keys: every key of set and apply, with the values it takes.
#include <cstdlib>

#include "base/standard_streams.h"
#include "commands/every_command.h"
#include "commands/field_descriptions.h"

namespace varnok {
namespace {

// Joins the lines of keyLines into one text, each ended by a line feed, so that a single write
// puts out the whole list.
int listKeys() {
    std::string text;
    for (const std::string& line : keyLines())
        text += line + "\n";
    writeStandardOutput(text);
    return EXIT_SUCCESS;
}

// Adds no options to the command line; the returned run ignores folder, command and charset, which
// is why the row can set inGameFolder to false.
CommandRun declareKeys(CLI::App&, RosterCommand&) {
    return [](const GameFolder&, const RosterCommand&, const Charset&) { return listKeys(); };
}

}  // namespace

extern const CommandRow KEYS_COMMAND = {
    .name = "keys",
    .synopsis = "",
    .description = "every key of set and apply, with the values it takes",
    .details = "A label is quoted as dump writes it; set and apply take it in any case and\n"
               "padding, and the other wordings of the screens listed as also taken.\n",
    .declare = declareKeys,
    .inGameFolder = false,
};

}  // namespace varnok
