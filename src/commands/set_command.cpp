// set SLOT... KEY=VALUE...: change fields of one or more pilots.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "commands/command_messages.h"
#include "commands/command_words.h"
#include "commands/dry_run.h"
#include "commands/every_command.h"
#include "commands/field_changes.h"
#include "roster/pilot_fields.h"

namespace varnok {
namespace {

// The words of set.
struct SetArguments {
    std::vector<int> slots;                // 0 to 5, in the order given
    std::vector<std::string> assignments;  // the KEY=VALUE words, as typed
    bool noBackup = false;
    bool dryRun = false;
};

// A value the stored one of one slot takes and another's does not: with several slots, a refusal
// names the slot.
int setFields(const GameFolder& folder, const RosterCommand& command, const SetArguments& arguments,
              const Charset& charset) {
    // Every change of every slot is gathered before anything is written, so a word refused for the
    // last slot leaves the roster as it was. 'set 1 3 rank=CPT' gives two edits, for slots 0 and
    // 2, with one change each.
    std::vector<SlotEdit> edits;
    for (int slot : arguments.slots) {
        SlotEdit edit{.slot = slot, .changes = {}};
        for (const std::string& assignment : arguments.assignments) {
            edit.changes.push_back(assignmentChange(assignment, charset));
            if (arguments.slots.size() > 1)
                edit.changes.back().shown = slotShown(slot) + " " + assignment;
        }
        edits.push_back(std::move(edit));
    }
    // Runs before the choice below, so a dry run refuses the same repeats as a write.
    refuseRepeats(edits);
    // noBackup matters only to writeEdits; a dry run ignores it.
    if (arguments.dryRun)
        showPreparedWrite(command, prepareEdits(folder, edits), std::string(NOTHING_WOULD_CHANGE), charset);
    else
        tellNotice(command, writeEdits(folder, edits, arguments.noBackup), charset);
    return EXIT_SUCCESS;
}

// set's words: one or more slot numbers, then one or more changes.
void splitSetWords(const std::vector<std::string>& words, SetArguments& arguments) {
    // The first word with an = divides the list: '2 4 rank=CPT' has the slots 2 and 4 before it.
    // With no = at all, firstChange is the end and every word is tried as a slot number.
    auto firstChange = std::find_if(words.begin(), words.end(),
                                    [](const std::string& word) { return word.find('=') != std::string::npos; });
    // The hint needs a key after at least one slot, with a word following it: in 'set 2 rank cpt',
    // rank passes and the message suggests 'rank=cpt'. The test against the end comes before
    // *(word + 1) is read. Other words go to slotOfWord.
    for (auto word = words.begin(); word != firstChange; ++word) {
        // "set 2 rank cpt": a key and its value, typed without their =.
        if (findFieldIgnoringCase(*word) && !arguments.slots.empty() && word + 1 != words.end() &&
            word->find_first_not_of("0123456789") != std::string::npos)
            throw CommandUsage("'" + *word + "' is not a slot number; did you mean '" + *word + "=" + *(word + 1) +
                               "'?");
        arguments.slots.push_back(slotOfWord(*word));
    }
    // Reached when the very first word is a change, as in 'set rank=CPT'.
    if (arguments.slots.empty())
        throw CommandUsage("the slot numbers come first");
    // From the first change on, each word needs an =, so the 3 in '2 rank=CPT 3' is refused rather
    // than taken as another slot.
    for (auto word = firstChange; word != words.end(); ++word) {
        if (word->find('=') == std::string::npos)
            throw CommandUsage("'" + *word + "' is not KEY=VALUE (the slot numbers come first)");
        arguments.assignments.push_back(*word);
    }
    // Only slot numbers were given, as in 'set 2'.
    if (arguments.assignments.empty())
        throw CommandUsage("no KEY=VALUE given");
}

CommandRun declareSet(CLI::App& app, RosterCommand&) {
    auto arguments = std::make_shared<SetArguments>();
    addNoBackup(app, arguments->noBackup);
    addDryRun(app, arguments->dryRun);
    // The option takes a vector, so the words arrive together and in order; splitSetWords needs
    // that to tell slots from changes by their place.
    app.add_option_function<std::vector<std::string>>(
        "SLOT... KEY=VALUE...",
        [arguments](const std::vector<std::string>& words) { splitSetWords(words, *arguments); },
        "the slots, 1 to 6, then the changes, such as rank=CPT");
    // The option's callback does not run when no words are given, so splitSetWords cannot refuse a
    // bare 'set' or 'set --dry-run'. This runs once parsing is over and does.
    app.final_callback([arguments] {
        if (arguments->slots.empty())
            throw CommandUsage("no SLOT and no KEY=VALUE given");
    });
    return [arguments](const GameFolder& folder, const RosterCommand& command, const Charset& charset) {
        return setFields(folder, command, *arguments, charset);
    };
}

}  // namespace

extern const CommandRow SET_COMMAND = {
    .name = "set",
    .synopsis = "[--no-backup] [--dry-run] SLOT... KEY=VALUE...",
    .description = "change fields of one or more pilots",
    .details = "Each slot named gets the same changes; nothing is written unless all are taken.\n"
               "The keys and the values they take are listed by 'varnok-roster keys'. A number\n"
               "is decimal digits, with a - before them for a negative one; nothing else.\n"
               "With --dry-run, each field that would change is printed as diff prints it\n"
               "(slot 2 rank: \"1LT\" -> \"CPT\"), and nothing is written.\n",
    .declare = declareSet,
    .arguments = WordKind::change,
};

}  // namespace varnok
