/*
 * Turns keys and values into checked field changes and applies them to slots. Changes built by
 * textChange or assignmentChange are gathered by slot in a SlotEdit, and editedImage works out the
 * new slot from the stored one. That one function serves the real write, the prepared write and
 * the in-memory editedRoster, so the three apply the same checks. Refusals are thrown as
 * CommandRefusal, and refuseRepeats is the check that a slot or field comes only once, which the
 * rest of the code relies on.
 */
#include "commands/field_changes.h"

#include <set>

#include "base/word_lists.h"
#include "commands/command_refusal.h"
#include "roster/roster_transaction.h"

namespace varnok {
namespace {

void refuseIf(const Refusal& refusal, const std::string& shown) {
    if (refusal)
        throw refusalFor(shown, *refusal);
}

// What a key in no row was meant to be, and where the keys are listed.
[[noreturn]] void refuseUnknownKey(std::string_view key, std::string_view shown) {
    std::vector<std::string> nearest;
    for (std::string_view near : nearestKeys(key))
        nearest.emplace_back(near);
    std::vector<std::string> details;
    if (!nearest.empty()) {
        // With one near key, front and back are the same string, as in "did you mean rank?". With
        // several, the opening words go on the first and the question mark on the last, before
        // packedLines lays them out.
        nearest.front().insert(0, nearest.size() == 1 ? "did you mean " : "did you mean one of ");
        nearest.back() += '?';
        details = packedLines(nearest, REFUSAL_DETAIL_WIDTH);
    }
    details.emplace_back("'varnok-roster keys' lists every key");
    throw CommandRefusal(std::string(shown) + ": unknown key", REFUSED_STATUS, std::move(details));
}

// The records of edit's slot as they will be written: stored with every change, each checked
// against the stored value (a value equal to it is always taken) and the mission word checked on
// the whole pilot. A change that cannot be is refused.
SlotRecords changedRecords(const SlotRecords& stored, const SlotEdit& edit) {
    // Each key comes once, so every change meets its field's stored value.
    SlotRecords records = stored;
    for (const FieldChange& change : edit.changes)
        refuseIf(change.number ? setFieldNumber(*change.row, *change.number, records.pilot, records.wingmen)
                               : setFieldText(*change.row, change.text, records.pilot, records.wingmen),
                 change.shown);
    // Waits until every change is in, so that changes which are acceptable only together are not
    // refused because of their order.
    refuseIf(refusalOfMissionWord(records.pilot, stored.pilot), slotShown(edit.slot) + " missions and campaigns");
    return records;
}

// The new image starts as a copy of the stored one, and the encoder is given the records before
// and after, so it can leave the bytes of unchanged fields as they were found.
SlotImage editedImage(const SlotImage& stored, const SlotEdit& edit) {
    SlotRecords before;
    decodeSlot(stored, before.pilot, before.wingmen);
    SlotImage image = stored;
    encodeChangedFields(before, changedRecords(before, edit), image);
    return image;
}

// Each edit starts from the images passed in, not from an earlier edit's result, so two edits of
// one slot would not add up. An edit that leaves the image equal to the stored one gets no entry.
SlotChanges changedSlots(const SlotImages& images, const std::vector<SlotEdit>& edits) {
    SlotChanges changes;
    for (const SlotEdit& edit : edits) {
        const SlotImage& stored = images[static_cast<std::size_t>(edit.slot)];
        if (SlotImage image = editedImage(stored, edit); image != stored)
            changes.emplace(edit.slot, image);
    }
    return changes;
}

}  // namespace

CommandRefusal refusalFor(const std::string& shown, const std::string& reason) {
    std::vector<std::string> lines;
    // The body runs at least once, so lines.front() exists even for an empty reason. For "a\nb" it
    // takes "a" from 0 to 1, then "b" from 2 with end at npos, which stops the loop.
    for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
        end = reason.find('\n', start);
        lines.push_back(reason.substr(start, end == std::string::npos ? end : end - start));
    }
    const std::string first = lines.front();
    lines.erase(lines.begin());
    return CommandRefusal(shown + ": " + first, REFUSED_STATUS, std::move(lines));
}

// No return is needed after the refusal, which always throws. The key is looked up, while shown is
// only what the message prints and may be the whole assignment.
const FieldRow& fieldOfKey(std::string_view key, std::string_view shown) {
    if (const FieldRow* row = findField(key))
        return *row;
    refuseUnknownKey(key, shown);
}

const FieldRow& fieldOfKeyIgnoringCase(std::string_view key, std::string_view shown) {
    if (const FieldRow* row = findFieldIgnoringCase(key))
        return *row;
    refuseUnknownKey(key, shown);
}

FieldChange textChange(const FieldRow& row, const std::optional<std::string>& text, std::string shown) {
    if (!text)
        throw CommandRefusal(shown + ": holds a character that code page 437 has no form for");
    // A name's limits hold whatever is stored; ranges and labels are checked against the stored
    // value, which is always taken back.
    if (row.kind == FieldKind::text)
        refuseIf(refusalOfText(row, *text, PilotRecord{}, WingmanTable{}), shown);
    // With number left empty, changedRecords hands the text to setFieldText, even for a number
    // field.
    return {.row = &row, .number = std::nullopt, .text = *text, .shown = std::move(shown)};
}

FieldChange assignmentChange(std::string_view assignment, const Charset& charset) {
    // The assignment must hold an equals sign. The first one splits it, so a value may hold more:
    // "name=A=B" gives the key "name" and the value "A=B".
    const std::size_t equals = assignment.find('=');
    const std::string_view key = assignment.substr(0, equals);
    const std::string_view value = assignment.substr(equals + 1);
    const FieldRow& row = fieldOfKeyIgnoringCase(key, assignment);
    // Bytes the locale cannot read are no characters at all: code page 437 is not to blame.
    if (!decodesIn(charset, value))
        throw CommandRefusal(std::string(assignment) + ": is not text in the locale's character set, " +
                             charsetShownName(charset));
    return textChange(row, charsetToCp437(charset, value), std::string(assignment));
}

// Rows are compared by address, so two spellings of a key that lead to the same row count as a
// repeat. The set of rows starts afresh for each slot, so different slots may change the same
// field.
void refuseRepeats(const std::vector<SlotEdit>& edits) {
    std::set<int> slots;
    for (const SlotEdit& edit : edits) {
        if (!slots.insert(edit.slot).second)
            throw CommandRefusal(slotShown(edit.slot) + " is given twice");
        std::set<const FieldRow*> rows;
        for (const FieldChange& change : edit.changes)
            if (!rows.insert(change.row).second)
                throw CommandRefusal(change.shown + ": " + std::string(change.row->name()) + " is given twice");
    }
}

// Slots count from 0 in the code and from 1 for the player: slot 1 is shown as "slot 2".
std::string slotShown(int slot) { return "slot " + std::to_string(slot + 1); }

namespace {

// The write of edits, each slot's change computed from the slot as read under the lock.
RosterTransaction editsWrite(const GameFolder& folder, InterruptSource& interrupts, const std::vector<SlotEdit>& edits,
                             bool noBackup) {
    RosterTransaction write =
        beginRosterWrite(folder, interrupts, LOCK_PATIENCE, noBackup ? BackupChoice::skipped : BackupChoice::required);
    // The lambda refers to the caller's edit and does not copy it, so edits must outlive the
    // transaction. Both callers use the transaction up before they return.
    for (const SlotEdit& edit : edits)
        addSlotUpdate(write, {.slot = edit.slot,
                              .change = [&edit](const SlotImage& found) { return editedImage(found, edit); },
                              .expected = {}});
    return write;
}

}  // namespace

// A locked roster is left in the outcome for showPreparedWrite to refuse.
PreparedWrite prepareEdits(const GameFolder& folder, const std::vector<SlotEdit>& edits) {
    NoInterrupts none;
    return prepareRosterWrite(editsWrite(folder, none, edits, false));
}

std::string writeEdits(const GameFolder& folder, const std::vector<SlotEdit>& edits, bool noBackup) {
    NoInterrupts none;
    const CommandWrite written = commitCommandWrite(editsWrite(folder, none, edits, noBackup));
    // The two refusals never return, so neither case falls into the next. Written and unchanged
    // both go on to return the backup notice.
    switch (written.outcome) {
    case CommandWriteOutcome::locked: refuseLockedRoster(written.roster);
    case CommandWriteOutcome::backupFailed: refuseWithoutBackup(written.backupFault, "--no-backup writes without it");
    case CommandWriteOutcome::written:
    case CommandWriteOutcome::unchanged: break;
    }
    return written.backupNotice;
}

// Works on bytes already read and takes no lock itself.
RosterBytes editedRoster(const RosterBytes& roster, const std::vector<SlotEdit>& edits) {
    return withSlotChanges(roster, changedSlots(slotImagesOf(roster), edits));
}

void refuseLockedRoster(const std::filesystem::path& roster) {
    throw CommandRefusal(roster.string() + " is locked by another program; nothing was written", FILES_REFUSED_STATUS);
}

void refuseWithoutBackup(std::string fault, std::string_view remedy) {
    // The full stop goes so that the sentence can run on: "Disk full." becomes "Disk full; nothing
    // was written", followed by the remedy in brackets if there is one.
    if (fault.ends_with('.'))
        fault.pop_back();
    fault += "; nothing was written";
    if (!remedy.empty())
        fault += " (" + std::string(remedy) + ")";
    throw CommandRefusal(fault, FILES_REFUSED_STATUS);
}

}  // namespace varnok
