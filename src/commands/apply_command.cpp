// apply [FILE|-]: JSON in the form of dump back into the roster.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <memory>

#include "base/standard_streams.h"
#include "commands/command_messages.h"
#include "commands/command_words.h"
#include "commands/dry_run.h"
#include "commands/every_command.h"
#include "commands/field_changes.h"
#include "commands/pilot_json.h"

namespace varnok {
namespace {

// The words of apply.
struct ApplyArguments {
    std::string file;  // the JSON to apply: a file, a pipe; empty or "-" for standard input
    bool noBackup = false;
    bool dryRun = false;
};

// The edits apply's input asks for. It is parsed as it comes, so that a fault in it ends the
// command without waiting for the rest of it; its file is closed before the roster is opened.
std::vector<SlotEdit> editsOfInput(const ApplyArguments& arguments) {
    PiecewiseInput input = namedInputInPieces(arguments.file.empty() ? "-" : arguments.file, JSON_READ_MOST);
    return readingJson([&] { return editsFromJson([&] { return nextPiece(input); }); });
}

int applyJson(const GameFolder& folder, const RosterCommand& command, const ApplyArguments& arguments,
              const Charset& charset) {
    const std::vector<SlotEdit> edits = editsOfInput(arguments);
    if (arguments.dryRun)
        showPreparedWrite(command, readingJson([&] { return prepareEdits(folder, edits); }),
                          std::string(NOTHING_WOULD_CHANGE), charset);
    else
        tellNotice(command, readingJson([&] { return writeEdits(folder, edits, arguments.noBackup); }), charset);
    return EXIT_SUCCESS;
}

CommandRun declareApply(CLI::App& app, RosterCommand&) {
    auto arguments = std::make_shared<ApplyArguments>();
    app.add_option("FILE", arguments->file, "the JSON to apply: a file or a pipe; - or nothing for standard input");
    addNoBackup(app, arguments->noBackup);
    addDryRun(app, arguments->dryRun);
    return [arguments](const GameFolder& folder, const RosterCommand& command, const Charset& charset) {
        return applyJson(folder, command, *arguments, charset);
    };
}

}  // namespace

extern const CommandRow APPLY_COMMAND = {
    .name = "apply",
    .synopsis = "[--no-backup] [--dry-run] [FILE|-]",
    .description = "JSON in the form of dump back into the roster",
    .details = "Nothing is written unless all of the JSON is taken. With --dry-run, each field\n"
               "that would change is printed as diff prints it, and nothing is written.\n",
    .declare = declareApply,
    .arguments = WordKind::path,
};

}  // namespace varnok
