#include "commands/pilot_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <istream>
#include <optional>
#include <streambuf>
#include <unordered_map>
#include <unordered_set>
#include <utility>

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
    const std::string text = fieldText(row, records.pilot, records.wingmen);
    return row.kind == FieldKind::label ? labelJson(text) : cp437ToUtf8(text);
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

// The deepest nesting of dump's form: the input object, its pilots array, a pilot, its wingmen, a
// wingman, that wingman's medals.
constexpr std::size_t DEEPEST_NESTING = 6;
// The most characters of a key or value that a refusal quotes: the longest text a field holds
// fits, and a value the size of the whole input cannot flood the terminal.
constexpr std::size_t QUOTED_CHARACTERS_MOST = 64;
constexpr std::string_view CUT_MARK = "...";
// The library's number of the failure to hold a number in a double.
constexpr int NUMBER_OVERFLOW = 406;

// The refusal of an element of "pilots" that is no object with a slot, named as jq names it,
// counting from 0.
CommandRefusal pilotWithoutSlot(std::size_t index) {
    return CommandRefusal("pilots[" + std::to_string(index) + "]: must be an object with \"slot\"");
}

// The bytes of UTF-8 text that a refusal quotes: its first QUOTED_CHARACTERS_MOST characters.
std::size_t quotedLength(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == QUOTED_CHARACTERS_MOST)
            return i;
    return text.size();
}

// A key or number as a refusal quotes it: cut short, the cut marked.
std::string cutText(std::string_view text) {
    const std::size_t length = quotedLength(text);
    return std::string(text.substr(0, length)) + std::string(length < text.size() ? CUT_MARK : "");
}

// A string as a refusal quotes it: in JSON's quotes and escapes, cut short, the cut marked after
// the closing quote.
std::string quotedString(std::string_view text) {
    const std::size_t length = quotedLength(text);
    return Json(std::string(text.substr(0, length))).dump() + std::string(length < text.size() ? CUT_MARK : "");
}

// A value as apply reads it: what a field can take from it, and how a refusal quotes it.
struct ReadValue {
    // fraction: a number written with a fraction or an exponent; other: true, false or null.
    enum class Kind { whole, fraction, text, object, array, other };
    Kind kind = Kind::other;
    long number = 0;    // whole: beyond long's range, the nearest end of it
    std::string text;   // text: the string's UTF-8
    std::string shown;  // cut short, as the quote functions above do; an object or array as {...} or [...]
};

ReadValue wholeValue(long number, std::string shown) {
    return {.kind = ReadValue::Kind::whole, .number = number, .text = {}, .shown = std::move(shown)};
}

// A number as written, for those the library holds as no integer: one written as a whole number
// stays one, however large; a fraction or an exponent makes it none.
ReadValue numberOfToken(std::string_view token) {
    if (token.find_first_of(".eE") != std::string_view::npos)
        return {.kind = ReadValue::Kind::fraction, .number = 0, .text = {}, .shown = cutText(token)};
    return wholeValue(token.starts_with('-') ? LONG_MIN : LONG_MAX, cutText(token));
}

ReadValue textValue(std::string text) {
    std::string shown = quotedString(text);
    return {.kind = ReadValue::Kind::text, .number = 0, .text = std::move(text), .shown = std::move(shown)};
}

ReadValue otherValue(ReadValue::Kind kind, std::string shown) {
    return {.kind = kind, .number = 0, .text = {}, .shown = std::move(shown)};
}

// The slot (0 to 5) a value names, if it names one.
std::optional<int> slotNamed(const ReadValue& value) {
    if (value.kind != ReadValue::Kind::whole || value.number < 1 || value.number > SLOT_COUNT)
        return std::nullopt;
    return static_cast<int>(value.number) - 1;
}

std::string slotRefusal(const ReadValue& slot) { return "slot " + slot.shown + ": must be a slot number, 1 to 6"; }

// The catalogue's keys as the reading of an input looks them up, built once for the input: each
// field by its key, and the keys that name an object of fields ("medals", "wingmen.A").
struct KeyIndex {
    std::unordered_map<std::string_view, const FieldRow*> fields;
    std::unordered_set<std::string_view> groups;
};

KeyIndex catalogueKeyIndex() {
    KeyIndex index;
    for (std::string_view key : fieldKeys()) {
        index.fields.emplace(key, findField(key));
        for (std::size_t dot = key.find(KEY_SEPARATOR); dot != std::string_view::npos;
             dot = key.find(KEY_SEPARATOR, dot + 1))
            index.groups.insert(key.substr(0, dot));
    }
    return index;
}

// The change a value at the end of a key's path asks for, shown without its slot; refused when
// the key names no field or the value is not of its field's kind.
FieldChange leafChange(const KeyIndex& index, const std::string& key, const ReadValue& value) {
    std::string shown = cutText(key) + "=" + value.shown;
    if (index.groups.contains(key))
        throw CommandRefusal(shown + ": must be an object");
    const auto field = index.fields.find(key);
    const FieldRow& row = field != index.fields.end() ? *field->second : fieldOfKey(key, shown);
    if (row.kind == FieldKind::number) {
        if (value.kind != ReadValue::Kind::whole)
            throw CommandRefusal(shown + ": must be a whole number");
        return {.row = &row, .number = value.number, .text = {}, .shown = std::move(shown)};
    }
    if (value.kind != ReadValue::Kind::text)
        throw CommandRefusal(shown + ": must be a string");
    return textChange(row, utf8ToCp437Exactly(value.text), std::move(shown));
}

// A parse error's text without the library's code and place, with the token it quotes cut short:
// an unclosed string would quote the rest of the input.
std::string parseErrorText(std::string text, const std::string& token) {
    for (std::string_view lead : {"] ", "parse error at ", ": ", "syntax error while parsing ", " - "})
        if (const std::size_t at = text.find(lead); at != std::string::npos && at < text.size() / 2)
            text.erase(0, at + lead.size());
    const std::string cut = cutText(token);
    if (const std::size_t at = text.find(token); cut.size() < token.size() && at != std::string::npos)
        text.replace(at, token.size(), cut);
    return text;
}

// Where in input the token the reading stopped at begins, as an editor counts: "line 3, column 7";
// position is the count of bytes read up to the token's end.
std::string placeOf(std::string_view input, std::size_t position, std::size_t tokenSize) {
    const std::size_t at = std::min(position - std::min(position, std::max<std::size_t>(tokenSize, 1)), input.size());
    const std::string_view before = input.substr(0, at);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
}

// The input as the library reads it: each piece is asked for when the reading has used up the ones
// before, and kept for the places that refusals name. A 0 byte (which the library would take for
// the end of the input) and the byte past the bound are refused when the reading reaches them, so
// that a fault before them is named first.
class InputPieces : public std::streambuf {
public:
    explicit InputPieces(const JsonPieces& next) : nextPiece(next) {}

    std::string_view readSoFar() const { return text; }

protected:
    int_type underflow() override {
        const std::size_t at = handedOver;
        if (at == text.size() && !ended) {
            const std::string_view piece = nextPiece();
            ended = piece.empty();
            text.append(piece);
        }
        if (at == text.size())
            return traits_type::eof();
        if (at == JSON_BYTES_MOST)
            throw CommandRefusal("the input is larger than 1 MiB (" + std::to_string(JSON_BYTES_MOST) + " bytes)");
        if (text[at] == '\0')
            throw CommandRefusal("the input is not JSON: byte " + std::to_string(at + 1) + " is a 0 byte");
        handedOver = std::min({text.find('\0', at), text.size(), JSON_BYTES_MOST});
        setg(text.data(), text.data() + at, text.data() + handedOver);
        return traits_type::to_int_type(text[at]);
    }

private:
    const JsonPieces& nextPiece;
    std::string text;            // the input read so far
    std::size_t handedOver = 0;  // how many of its bytes the library may read
    bool ended = false;          // whether the input's end has been read
};

// What a container of the input stands for; a container inside one that is refused, or in a value
// no field takes, is only read through.
enum class Role { input, pilots, pilot, group, ignored };

// One container being read.
struct Frame {
    Role role = Role::ignored;
    std::string name;                      // a group: its part of the dotted key ("wingmen", "A")
    std::string key;                       // an object: the key whose value comes next
    std::unordered_set<std::string> keys;  // an object: the keys given so far
};

// A pilot as read so far: its slot, wherever in the object it comes, and its changes up to the
// first that is refused.
struct PilotRead {
    std::size_t index = 0;  // its place in "pilots", from 0
    std::optional<ReadValue> slot;
    std::vector<FieldChange> changes;     // each shown without the slot
    std::optional<CommandRefusal> fault;  // the first change refused, without the slot
};

// Reads the input as the library hands over its parts, in one pass and without recursion: it
// refuses at once what stops the reading (a key given twice in one object, nesting deeper than
// dump's, a number too large to hold, anything that is no JSON), and notes the first fault of each
// other kind, refused after the whole input is read in the order that edits() checks them.
class PilotsReader : public nlohmann::json_sax<nlohmann::json> {
public:
    bool null() override { return take(otherValue(ReadValue::Kind::other, "null")); }
    bool boolean(bool value) override { return take(otherValue(ReadValue::Kind::other, value ? "true" : "false")); }
    bool number_integer(number_integer_t value) override {
        return take(wholeValue(static_cast<long>(value), std::to_string(value)));
    }
    bool number_unsigned(number_unsigned_t value) override {
        return take(wholeValue(value > LONG_MAX ? LONG_MAX : static_cast<long>(value), std::to_string(value)));
    }
    bool number_float(number_float_t, const string_t& token) override { return take(numberOfToken(token)); }
    bool string(string_t& value) override { return take(textValue(std::move(value))); }
    bool binary(binary_t&) override { return true; }  // JSON text holds none
    bool start_object(std::size_t) override { return enter(otherValue(ReadValue::Kind::object, "{...}")); }
    bool start_array(std::size_t) override { return enter(otherValue(ReadValue::Kind::array, "[...]")); }
    bool end_object() override { return leave(); }
    bool end_array() override { return leave(); }
    // The library would keep the last of two equal keys: they are refused instead.
    bool key(string_t& key) override {
        Frame& frame = frames.back();
        if (!frame.keys.insert(key).second)
            throw CommandRefusal("the key \"" + cutText(key) + "\" is given twice in one object");
        frame.key = std::move(key);
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::json::exception& error) override {
        if (error.id == NUMBER_OVERFLOW)
            refuseNumberTooLarge(token);
        throw CommandRefusal("the input is not JSON: " + placeOf(input.readSoFar(), position, token.size()) + ": " +
                             parseErrorText(error.what(), token));
    }

    explicit PilotsReader(const InputPieces& pieces) : input(pieces) {}

    // The edits read, once the whole input is read; the first fault in the order of the checks
    // refuses it.
    std::vector<SlotEdit> edits() && {
        if (!inputIsObject || !pilotsIsArray)
            throw CommandRefusal(std::string("the input: must be an object with \"") + PILOTS_KEY + "\"");
        if (unknownKey)
            throw CommandRefusal("\"" + cutText(*unknownKey) + "\": unknown key; the input is {\"pilots\": [...]}");
        if (!*pilotsIsArray)
            throw CommandRefusal("\"pilots\": must be an array of pilots");
        if (pilotFault)
            throw *pilotFault;
        refuseRepeats(slotEdits);
        return std::move(slotEdits);
    }

private:
    const InputPieces& input;
    KeyIndex keys = catalogueKeyIndex();
    std::vector<Frame> frames;
    bool inputIsObject = false;
    std::optional<bool> pilotsIsArray;         // nothing without a "pilots" key
    std::optional<std::string> unknownKey;     // the first key of the input object other than "pilots"
    PilotRead pilot;                           // the pilot being read
    std::vector<SlotEdit> slotEdits;           // the pilots read without a fault
    std::optional<CommandRefusal> pilotFault;  // the first pilot refused: the pilots after it are not read
    std::size_t pilotsSeen = 0;                // the elements of "pilots" met so far

    bool take(const ReadValue& value) {
        roleOf(value);
        return true;
    }

    bool enter(const ReadValue& container) {
        if (frames.size() == DEEPEST_NESTING)
            throw CommandRefusal("the input nests objects and arrays more than " + std::to_string(DEEPEST_NESTING) +
                                 " deep, deeper than the form of dump");
        const Role role = roleOf(container);
        frames.push_back({.role = role, .name = role == Role::group ? frames.back().key : "", .key = {}, .keys = {}});
        return true;
    }

    bool leave() {
        const Role role = frames.back().role;
        frames.pop_back();
        if (role == Role::pilot)
            endPilot();
        return true;
    }

    // Notes what the value means where it stands; for a container, the role it takes.
    Role roleOf(const ReadValue& value) {
        if (frames.empty()) {
            inputIsObject = value.kind == ReadValue::Kind::object;
            return inputIsObject ? Role::input : Role::ignored;
        }
        const Frame& frame = frames.back();
        switch (frame.role) {
        case Role::input: return inputMember(frame.key, value);
        case Role::pilots: return pilotOf(value);
        case Role::pilot:
            if (frame.key == SLOT_KEY) {
                pilot.slot = value;
                return Role::ignored;
            }
            return fieldOf(value);
        case Role::group: return fieldOf(value);
        case Role::ignored: break;
        }
        return Role::ignored;
    }

    Role inputMember(const std::string& key, const ReadValue& value) {
        if (key != PILOTS_KEY) {
            if (!unknownKey)
                unknownKey = key;
            return Role::ignored;
        }
        pilotsIsArray = value.kind == ReadValue::Kind::array;
        return *pilotsIsArray ? Role::pilots : Role::ignored;
    }

    Role pilotOf(const ReadValue& value) {
        const std::size_t index = pilotsSeen++;
        if (pilotFault)
            return Role::ignored;
        if (value.kind != ReadValue::Kind::object) {
            pilotFault = pilotWithoutSlot(index);
            return Role::ignored;
        }
        pilot = {};
        pilot.index = index;
        return Role::pilot;
    }

    // Nested objects stand for keys joined by dots; every other value is a change.
    Role fieldOf(const ReadValue& value) {
        if (pilot.fault)
            return Role::ignored;
        if (value.kind == ReadValue::Kind::object)
            return Role::group;
        try {
            pilot.changes.push_back(leafChange(keys, keyHere(), value));
        } catch (const CommandRefusal& refusal) {
            pilot.fault = refusal;
        }
        return Role::ignored;
    }

    // The dotted key of the value that comes next in the pilot's object or group being read.
    std::string keyHere() const {
        std::size_t first = frames.size() - 1;
        while (frames[first].role == Role::group)
            --first;
        std::string key;
        for (std::size_t i = first + 1; i < frames.size(); ++i)
            key += frames[i].name + KEY_SEPARATOR;
        return key + frames.back().key;
    }

    // The checks of a pilot, in their order: its slot, then its changes.
    void endPilot() {
        PilotRead read = std::exchange(pilot, {});
        if (!read.slot) {
            pilotFault = pilotWithoutSlot(read.index);
            return;
        }
        const std::optional<int> slot = slotNamed(*read.slot);
        if (!slot) {
            pilotFault = CommandRefusal(slotRefusal(*read.slot));
            return;
        }
        if (read.fault) {
            pilotFault = ledBy(slotShown(*slot) + " ", *read.fault);
            return;
        }
        for (FieldChange& change : read.changes)
            change.shown = slotShown(*slot) + " " + change.shown;
        slotEdits.push_back({.slot = *slot, .changes = std::move(read.changes)});
    }

    // The library cannot read on past a number too large for a double: it is refused at once, as
    // its field's value where it is one (the slot named when it came first), else on its own.
    [[noreturn]] void refuseNumberTooLarge(const std::string& token) {
        const ReadValue value = numberOfToken(token);
        const Role role = frames.empty() ? Role::ignored : frames.back().role;
        if (role == Role::pilot && frames.back().key == SLOT_KEY)
            throw CommandRefusal(slotRefusal(value));
        if ((role != Role::pilot && role != Role::group) || pilot.fault)
            throw CommandRefusal("the number " + value.shown + " is too large to read");
        std::string where;
        if (pilot.slot) {
            const std::optional<int> slot = slotNamed(*pilot.slot);
            if (!slot)
                throw CommandRefusal(slotRefusal(*pilot.slot));
            where = slotShown(*slot) + " ";
        }
        try {
            const FieldChange change = leafChange(keys, keyHere(), value);
            throw refusalFor(change.shown, *refusalOfNumber(*change.row, value.number, PilotRecord{}, WingmanTable{}));
        } catch (const CommandRefusal& leaf) {
            throw ledBy(where, leaf);
        }
    }
};

}  // namespace

std::string labelJson(std::string_view label) { return cp437ToUtf8(jsonLabel(label)); }

std::string pilotsJson(const RosterBytes& roster, const std::vector<int>& slots) {
    Json pilots = Json::array();
    for (int slot : slots)
        pilots.push_back(pilotJson(roster, slot));
    return Json{{PILOTS_KEY, pilots}}.dump(JSON_INDENT) + "\n";
}

std::vector<SlotEdit> editsFromJson(const JsonPieces& nextPiece) {
    InputPieces pieces(nextPiece);
    std::istream stream(&pieces);
    PilotsReader reader(pieces);
    nlohmann::json::sax_parse(stream, &reader);
    return std::move(reader).edits();
}

std::vector<SlotEdit> editsFromJson(std::string_view json) {
    bool given = false;
    return editsFromJson([&]() { return std::exchange(given, true) ? std::string_view() : json; });
}

}  // namespace varnok
