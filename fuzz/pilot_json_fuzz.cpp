// libFuzzer target for apply's reading of JSON: any bytes either are refused, in one short text,
// or become edits of distinct slots, each naming fields of the catalogue once, with values of the
// field's kind, shown as the slot and the key given. No other exception, and no crash, gets out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_refusal.h"
#include "commands/pilot_json.h"

using namespace varnok;

namespace {

// The longest refusal: the list of every key, or a few keys and values quoted short.
constexpr std::size_t REFUSAL_MOST = 4096;

void require(bool holds) {
    if (!holds)
        std::abort();
}

void checkChange(const FieldChange& change, int slot) {
    require(change.row != nullptr && findField(change.row->name()) == change.row);
    require(change.number.has_value() == (change.row->kind == FieldKind::number));
    require(change.shown.starts_with(slotShown(slot) + " " + std::string(change.row->name()) + "="));
    if (change.row->kind == FieldKind::text)
        require(change.text.size() <= change.row->longest);
}

void checkEdits(const std::vector<SlotEdit>& edits) {
    std::set<int> slots;
    for (const SlotEdit& edit : edits) {
        require(edit.slot >= 0 && edit.slot < SLOT_COUNT);
        require(slots.insert(edit.slot).second);
        std::set<const FieldRow*> rows;
        for (const FieldChange& change : edit.changes) {
            checkChange(change, edit.slot);
            require(rows.insert(change.row).second);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    try {
        checkEdits(editsFromJson(json));
    } catch (const CommandRefusal& refusal) {
        const std::string_view why = refusal.what();
        require(!why.empty() && why.size() <= REFUSAL_MOST);
    }
    return 0;
}
