// backups: each backup generation, when it was made and what restoring it would change.
#include <cstdlib>

#include "base/local_time.h"
#include "base/standard_streams.h"
#include "commands/command_messages.h"
#include "commands/every_command.h"
#include "commands/roster_diff.h"
#include "roster/backup_listing.h"
#include "roster/roster_file.h"

namespace varnok {
namespace {

// The widest line, in columns; what does not fit is counted in "and N more".
constexpr std::size_t LINE_COLUMNS = 80;

// What diff says of bytes outside the known fields, as a change of its own.
constexpr std::string_view OTHER_BYTES = "bytes outside the known fields";

// One thing a restore would change, and the slot it begins, when it is the slot's first: its name
// as the backup holds it (code page 437).
struct Change {
    std::string slotHeading;  // `slot 2 "Tomas Ruud": `, or empty
    std::string what;         // a field's key, or OTHER_BYTES
};

std::string withoutNameEnd(std::string stored) {
    if (!stored.empty() && stored.back() == '\0')
        stored.pop_back();
    return stored;
}

// What writing backup over roster would change, slot by slot, in the catalogue's order.
std::vector<Change> changesOfRestore(const RosterBytes& backup, const RosterBytes& roster) {
    std::vector<Change> changes;
    std::optional<StoredNames> names;
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const SlotDifferences differences = slotDifferencesOf(roster, backup, slot);
        std::vector<std::string> whats;
        for (const FieldDifference& field : differences.fields)
            whats.emplace_back(field.key);
        if (differences.otherBytesDiffer)
            whats.emplace_back(whats.empty() ? std::string(OTHER_BYTES) + " differ" : std::string(OTHER_BYTES));
        if (whats.empty())
            continue;
        if (!names)
            names = storedNamesOf(backup);
        for (std::string& what : whats)
            changes.push_back({.slotHeading = &what == &whats.front()
                                                  ? "slot " + std::to_string(slot + 1) + " \"" +
                                                        withoutNameEnd((*names)[static_cast<std::size_t>(slot)]) +
                                                        "\": "
                                                  : "",
                               .what = std::move(what)});
    }
    return changes;
}

// The first count changes, a slot's after another's following "; ", a field's after another's ", ".
std::string changesText(const std::vector<Change>& changes, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            text += changes[i].slotHeading.empty() ? ", " : "; ";
        text += changes[i].slotHeading + changes[i].what;
    }
    return text;
}

// As many changes as fit after start within LINE_COLUMNS, "and N more" saying how many did not;
// the first slot's name is always shown, with the number of its changes when not one of them fits.
std::string cutChanges(const std::string& start, const std::vector<Change>& changes) {
    for (std::size_t shown = changes.size(); shown > 0; --shown) {
        const std::size_t left = changes.size() - shown;
        std::string line = start + changesText(changes, shown);
        if (left > 0)
            line += ", and " + std::to_string(left) + " more";
        if (line.size() <= LINE_COLUMNS)
            return line;
    }
    return start + changes.front().slotHeading + std::to_string(changes.size()) + " changes";
}

// A generation's line (code page 437): its number, two blanks, when it was made, two blanks and
// what a restore of it would change; for one that restore refuses, why instead.
std::string generationLine(const StandingBackup& backup, const StandingBackups& standing) {
    const std::string number = std::to_string(backup.generation) + "  ";
    if (!backup.notBackup.empty())
        return number + backup.notBackup + ", not a backup";
    const std::string start = number + localMinuteText(backup.made) + "  ";
    if (backup.size != standing.rosterSize)
        return start + "not the roster's size (" + std::to_string(backup.size) + " bytes, not " +
               std::to_string(standing.rosterSize) + ")";
    if (backup.sameAsRoster)
        return start + "same as the roster";
    const std::vector<Change> changes = changesOfRestore(backup.slots, standing.roster);
    if (changes.empty())
        return start + "bytes after the six slots differ";
    return cutChanges(start, changes);
}

int listGenerations(const GameFolder& folder, const RosterCommand& command, const Charset& charset) {
    const std::filesystem::path roster = rosterPath(folder);
    const StandingBackups standing = standingBackups(roster);
    if (standing.generations.empty()) {
        tellNotice(command, roster.string() + " has no backups", charset);
        return EXIT_SUCCESS;
    }
    std::string text;
    for (const StandingBackup& backup : standing.generations)
        text += withoutControlBytes(cp437ToCharset(charset, generationLine(backup, standing)), charset) + "\n";
    writeStandardOutput(text);
    return EXIT_SUCCESS;
}

CommandRun declareBackups(CLI::App&, RosterCommand&) {
    return [](const GameFolder& folder, const RosterCommand& command, const Charset& charset) {
        return listGenerations(folder, command, charset);
    };
}

}  // namespace

extern const CommandRow BACKUPS_COMMAND = {
    .name = "backups",
    .synopsis = "",
    .description = "when each backup was made, what restoring it changes",
    .details = "A line for each backup, newest first: its number N, two blanks, when it was\n"
               "made (YYYY-MM-DD HH:MM, local time), two blanks, and what 'restore N' would\n"
               "change in roster.dat now: by slot, named as the backup holds it, the keys of\n"
               "the fields that differ, or 'same as the roster':\n"
               "  0  2026-12-18 14:03  slot 2 \"Tomas Ruud\": missions, medals.DFC\n"
               "A line that would pass 80 columns ends in 'and N more'. A backup that restore\n"
               "would refuse (no regular file, another size) says so instead.\n",
    .declare = declareBackups,
};

}  // namespace varnok
