#pragma once
// Changes to pilots' fields, as set and apply give them: checked as far as they can be before the
// roster is read, then against the stored values, and written as safely as the editor's save.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/charset.h"
#include "commands/command_refusal.h"
#include "roster/game_folder.h"
#include "roster/pilot_fields.h"
#include "roster/roster_slots.h"
#include "roster/roster_transaction.h"
#include "roster/slot_codec.h"

namespace varnok {

// A new value for one field: a number, or a text in code page 437 (a name, a label, or a number
// as typed).
struct FieldChange {
    const FieldRow* row = nullptr;
    std::optional<long> number;
    std::string text;
    // How the change is named in a refusal: the key and the value as given.
    std::string shown;
};

// The changes for one slot (0 to 5).
struct SlotEdit {
    int slot = 0;
    std::vector<FieldChange> changes;
};

// How a refusal names the slot: "slot 2".
std::string slotShown(int slot);

// A refusal of the change shown for reason, the lines of reason after its first its details.
CommandRefusal refusalFor(const std::string& shown, const std::string& reason);
// The row of key, matched exactly (apply) or whatever its case (set); an unknown key is refused
// with the keys nearest it.
const FieldRow& fieldOfKey(std::string_view key, std::string_view shown);
const FieldRow& fieldOfKeyIgnoringCase(std::string_view key, std::string_view shown);
// A text change from its code page 437 bytes, nothing when the given text had a character without
// a code page 437 form: refused then, or for a name too long or holding a character that ends a name.
FieldChange textChange(const FieldRow& row, const std::optional<std::string>& cp437, std::string shown);
// A change given as KEY=VALUE, typed in charset.
FieldChange assignmentChange(std::string_view assignment, const Charset& charset);
// Refuses a key given twice in one slot's changes, or a slot given twice.
void refuseRepeats(const std::vector<SlotEdit>& edits);

// Refuses a write whose roster another program kept locked; nothing was written.
[[noreturn]] void refuseLockedRoster(const std::filesystem::path& roster);
// Refuses a write whose backup could not be made, with the backup's own sentence and what the
// player can do about it (nothing when there is nothing to do); nothing was written.
[[noreturn]] void refuseWithoutBackup(std::string fault, std::string_view remedy);

// Writes the edits into the roster of folder: nothing when no field changes, otherwise after the
// backup (unless noBackup), under one lock. Refuses a locked roster and a backup that cannot be
// made. Returns what the player should hear of the backups besides (something in their chain
// that is no backup), or nothing.
std::string writeEdits(const GameFolder& folder, const std::vector<SlotEdit>& edits, bool noBackup);
// What writeEdits would change, refused as writeEdits refuses a change; nothing written.
PreparedWrite prepareEdits(const GameFolder& folder, const std::vector<SlotEdit>& edits);
// The roster as writeEdits would leave it, its changes checked and refused as writeEdits does.
RosterBytes editedRoster(const RosterBytes& roster, const std::vector<SlotEdit>& edits);

}  // namespace varnok
