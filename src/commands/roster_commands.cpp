#include "commands/roster_commands.h"

#include <cstdlib>
#include <new>

#include "base/cp437.h"
#include "base/end_signals.h"
#include "commands/command_refusal.h"
#include "commands/every_command.h"
#include "commands/game_folder_lines.h"

namespace varnok {
namespace {

// The rows of the commands, each in its own file, in the order the help lists them.
constexpr const CommandRow* COMMAND_ROWS[] = {
    &LIST_COMMAND,
    &SHOW_COMMAND,
    &DUMP_COMMAND,
    &APPLY_COMMAND,
    &SET_COMMAND,
    &DIFF_COMMAND,
    &RESTORE_COMMAND,
    &BACKUPS_COMMAND,
    &FOLDERS_COMMAND,
    &KEYS_COMMAND,
    &SCHEMA_COMMAND,
    &HELP_COMMAND,
    &BACKUPS_LISTING_COMMAND,
};

}  // namespace

std::span<const CommandRow* const> commandRows() { return COMMAND_ROWS; }

std::vector<std::reference_wrapper<const CommandRow>> listedCommandRows() {
    std::vector<std::reference_wrapper<const CommandRow>> listed;
    for (const CommandRow* row : COMMAND_ROWS)
        if (!row->hidden)
            listed.emplace_back(*row);
    return listed;
}

const CommandRow* findCommandRow(std::string_view name) {
    for (const CommandRow* row : COMMAND_ROWS)
        if (row->name == name)
            return row;
    return nullptr;
}

int runRosterCommand(GameFolder folder, const RosterCommand& command, const Charset& charset) {
    // A command has no terminal to give back: SIGINT and SIGTERM end it where it stands, but for a
    // write of the roster, which the locked roster finishes (or puts back) first.
    endOnStopSignals(commandMessageLine(command, "interrupted"), commandMessageLine(command, "terminated"));
    try {
        // The completion's own __backups says nothing where there is no roster.
        if (command.row->inGameFolder && !command.row->hidden && holdsNoRoster(folder.dir))
            return endWithoutRoster(folder, command, charset);
        if (command.row->inGameFolder)
            findGameFiles(folder);
        return command.run(folder, command, charset);
    } catch (const JsonRefusal& refusal) {
        // A refusal quotes values and names from outside: none of their bytes may act on the terminal.
        // A character the roster cannot hold shows as its code point.
        return endWithRefusal(command, refusal, charset, [&charset](const std::string& text) {
            return cp437ToCharset(charset, utf8ToCp437Shown(text));
        });
    } catch (const CommandRefusal& refusal) {
        // The words of the command line come in the locale's set already.
        return endWithRefusal(command, refusal, charset,
                              [&charset](const std::string& text) { return withCodePointsShown(text, charset); });
    } catch (const StandardOutputGone&) {
        // Unwound by now: a roster write is whole and its lock let go.
        endByBrokenPipe();
    } catch (const IoFailure& failure) {
        return endWith(command, FILES_REFUSED_STATUS, failureMessage(failure), charset);
    } catch (const std::bad_alloc&) {
        return endWith(command, FILES_REFUSED_STATUS, "out of memory", charset);
    }
}

}  // namespace varnok
