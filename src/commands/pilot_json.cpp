#include "commands/pilot_json.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <set>

#include "base/cp437.h"
#include "commands/command_refusal.h"

namespace varnok {
namespace {

// Keys keep the catalogue's order, so that a dump reads as the pilot screen does.
using Json = nlohmann::ordered_json;

constexpr const char* PILOTS_KEY = "pilots";
constexpr const char* SLOT_KEY = "slot";
constexpr char KEY_SEPARATOR = '.';
constexpr int JSON_INDENT = 2;

Json fieldJson(const FieldRow& row, const SlotRecords& records) {
    if (std::optional<long> number = fieldNumber(row, records.pilot, records.wingmen))
        return *number;
    return cp437ToUtf8(fieldText(row, records.pilot, records.wingmen));
}

// A key "wingmen.A.medals.DFC" is the path of nested objects it names.
Json::json_pointer pointerOf(std::string_view key) {
    // Appended rather than joined with +, which GCC 12 takes for an overlapping copy in a release build.
    std::string pointer(1, '/');
    pointer.append(key);
    std::replace(pointer.begin(), pointer.end(), KEY_SEPARATOR, '/');
    return Json::json_pointer(pointer);
}

Json pilotJson(const RosterBytes& roster, int slot) {
    const SlotRecords records = slotRecordsOf(roster, slot);
    Json pilot = {{SLOT_KEY, slot + 1}};
    for (const FieldRow& row : PILOT_FIELDS_TABLE)
        pilot[pointerOf(row.name())] = fieldJson(row, records);
    return pilot;
}

// nlohmann keeps the last of two equal keys in one object: they are refused instead, before
// anything is read from them.
Json parseWithoutRepeatedKeys(std::string_view text) {
    std::vector<std::set<std::string>> objects;
    auto refuseRepeatedKey = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start)
            objects.emplace_back();
        else if (event == Json::parse_event_t::object_end)
            objects.pop_back();
        else if (event == Json::parse_event_t::key && !objects.back().insert(parsed.get<std::string>()).second)
            throw CommandRefusal("the key \"" + parsed.get<std::string>() + "\" is given twice in one object");
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), refuseRepeatedKey);
    } catch (const Json::parse_error& error) {
        throw CommandRefusal(std::string("the input is no JSON: ") + error.what());
    }
}

const Json& member(const Json& object, const char* key, std::string_view where) {
    if (!object.is_object() || !object.contains(key))
        throw CommandRefusal(std::string(where) + ": must be an object with \"" + key + "\"");
    return object.at(key);
}

int slotOf(const Json& pilot) {
    const Json& slot = member(pilot, SLOT_KEY, "each pilot");
    if (!slot.is_number_integer() || slot.get<long>() < 1 || slot.get<long>() > SLOT_COUNT)
        throw CommandRefusal("slot " + slot.dump() + ": must be a slot number, 1 to 6");
    return slot.get<int>() - 1;
}

long numberOf(const Json& value) {
    if (value.is_number_unsigned() && value.get<unsigned long>() > LONG_MAX)
        return LONG_MAX;
    return value.get<long>();
}

FieldChange leafChange(const std::string& key, const Json& value, const std::string& where) {
    const std::string shown = where + " " + key + "=" + value.dump();
    const FieldRow& row = fieldOfKey(key, shown);
    if (row.kind == FieldKind::number) {
        if (!value.is_number_integer())
            throw CommandRefusal(shown + ": must be a whole number");
        return {.row = &row, .number = numberOf(value), .text = {}, .shown = shown};
    }
    if (!value.is_string())
        throw CommandRefusal(shown + ": must be a string");
    return textChange(row, utf8ToCp437Exactly(value.get<std::string>()), shown);
}

// Nested objects stand for keys joined by dots; every value at the end of a path is a change.
void collectChanges(const Json& object, const std::string& prefix, const std::string& where,
                    std::vector<FieldChange>& changes) {
    for (const auto& [name, value] : object.items()) {
        if (prefix.empty() && name == SLOT_KEY)
            continue;
        const std::string key = prefix + name;
        if (value.is_object())
            collectChanges(value, key + KEY_SEPARATOR, where, changes);
        else
            changes.push_back(leafChange(key, value, where));
    }
}

SlotEdit pilotEdit(const Json& pilot) {
    SlotEdit edit{.slot = slotOf(pilot), .changes = {}};
    collectChanges(pilot, "", slotShown(edit.slot), edit.changes);
    return edit;
}

} // namespace

std::string pilotsJson(const RosterBytes& roster, const std::vector<int>& slots) {
    Json pilots = Json::array();
    for (int slot : slots)
        pilots.push_back(pilotJson(roster, slot));
    return Json{{PILOTS_KEY, pilots}}.dump(JSON_INDENT) + "\n";
}

std::vector<SlotEdit> editsFromJson(std::string_view json) {
    const Json input = parseWithoutRepeatedKeys(json);
    const Json& pilots = member(input, PILOTS_KEY, "the input");
    for (const auto& [name, value] : input.items())
        if (name != PILOTS_KEY)
            throw CommandRefusal("\"" + name + "\": unknown key; the input is {\"pilots\": [...]}");
    if (!pilots.is_array())
        throw CommandRefusal("\"pilots\": must be an array of pilots");
    std::vector<SlotEdit> edits;
    for (const Json& pilot : pilots)
        edits.push_back(pilotEdit(pilot));
    refuseRepeats(edits);
    return edits;
}

} // namespace varnok
