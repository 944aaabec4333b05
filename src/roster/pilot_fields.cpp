#include "roster/pilot_fields.h"

#include <charconv>

#include "base/ascii_case.h"
#include "base/word_lists.h"

namespace varnok {

namespace {

// A label as it is matched: its JSON form in lower case.
std::string labelShape(std::string_view text) { return asciiLowered(jsonLabel(text)); }

// Whether text is written as a whole number: an optional minus and decimal digits, nothing else
// (no plus, no blanks, no exponent, no other base).
bool isWholeNumber(std::string_view text) {
    if (text.starts_with('-'))
        text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The value of a whole number; none for one too long for any field (which no range holds).
std::optional<long> parseNumber(std::string_view text) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!isWholeNumber(text) || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string rangeReason(NumberRange range) {
    return "must be " + std::to_string(range.low) + " to " + std::to_string(range.high);
}

// The label of the row nearest the typed text, through its own wording or another the row takes,
// when it is within a typo of it: two edits, and fewer than the wording's length (so that "X" is
// not taken for "BG"). The first in the table wins a tie.
std::optional<std::string> nearestLabel(const FieldRow& row, std::string_view typed) {
    constexpr std::size_t TYPO_EDITS_MOST = 2;
    const std::string shape = labelShape(typed);
    std::optional<std::string> nearest;
    std::size_t fewest = TYPO_EDITS_MOST + 1;
    const auto weigh = [&](std::string_view wording, std::string_view label) {
        const std::string wordingShape = labelShape(wording);
        if (const std::size_t edits = editDistance(shape, wordingShape);
            edits < fewest && edits < wordingShape.size()) {
            fewest = edits;
            nearest = jsonLabel(label);
        }
    };
    for (const std::string& label : jsonLabels(row.labels))
        weigh(label, label);
    for (const LabelSpelling& spelling : row.spellings)
        weigh(spelling.spelling, spelling.label);
    return nearest;
}

// The table's labels as JSON gives them, on lines of their own after the reason, which first names
// the label nearest the typed text, if one is near enough to be meant.
std::string labelsReason(const FieldRow& row, std::optional<std::string_view> typed = std::nullopt) {
    std::vector<std::string> quoted;
    for (const std::string& label : jsonLabels(row.labels))
        quoted.push_back('"' + label + '"');
    std::string reason = "must be one of:";
    if (const auto nearest = typed ? nearestLabel(row, *typed) : std::nullopt)
        reason = "did you mean \"" + *nearest + "\"? It " + reason;
    for (const std::string& line : packedLines(quoted, REFUSAL_DETAIL_WIDTH))
        reason += "\n" + line;
    return reason;
}

Refusal refusalOfName(const FieldRow& row, std::string_view text) {
    if (text.size() > row.longest)
        return "must be at most " + std::to_string(row.longest) + " characters";
    if (text.find('\0') != std::string_view::npos || text.find(NAME_END) != std::string_view::npos)
        return std::string("must hold no character that ends a name (bytes 0 and 2)");
    return std::nullopt;
}

}  // namespace

std::string medalHeader(const std::array<std::size_t, MEDAL_COUNT>& columns) {
    std::string header;
    for (std::size_t i = 0; i < MEDAL_COUNT; ++i) {
        const std::string_view name = MEDAL_NAMES[i].substr(0, MEDAL_NAMES[i].find(' '));
        header.resize(std::max(header.size(), columns[i]), ' ');
        header += name;
    }
    return header;
}

std::string rowText(const FieldRow& row, const PilotRecord& pilot, const WingmanTable& wingmen) {
    return row.owner == PILOT_ITSELF ? textIn(row, pilot) : textIn(row, wingmen[row.owner]);
}

void storeRowText(const FieldRow& row, PilotRecord& pilot, WingmanTable& wingmen, std::string_view text) {
    if (row.owner == PILOT_ITSELF)
        storeTextIn(row, pilot, text);
    else
        storeTextIn(row, wingmen[row.owner], text);
}

long rowNumber(const FieldRow& row, const PilotRecord& pilot, const WingmanTable& wingmen) {
    return row.owner == PILOT_ITSELF ? numberIn(row, pilot) : numberIn(row, wingmen[row.owner]);
}

void storeRowNumber(const FieldRow& row, PilotRecord& pilot, WingmanTable& wingmen, long value) {
    if (row.owner == PILOT_ITSELF)
        storeNumberIn(row, pilot, value);
    else
        storeNumberIn(row, wingmen[row.owner], value);
}

const FieldRow* findField(std::string_view key) {
    for (const FieldRow& row : PILOT_FIELDS_TABLE)
        if (row.name() == key)
            return &row;
    return nullptr;
}

// Keys that differ only in case would make a key typed in either case ambiguous.
constexpr bool keysDifferIgnoringCase() {
    for (std::size_t i = 0; i < PILOT_FIELDS_TABLE.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (std::ranges::equal(PILOT_FIELDS_TABLE[i].name(), PILOT_FIELDS_TABLE[j].name(), {}, asciiLower,
                                   asciiLower))
                return false;
    return true;
}
static_assert(keysDifferIgnoringCase());

const FieldRow* findFieldIgnoringCase(std::string_view key) {
    const std::string lowered = asciiLowered(key);
    for (const FieldRow& row : PILOT_FIELDS_TABLE)
        if (asciiLowered(row.name()) == lowered)
            return &row;
    return nullptr;
}

std::vector<std::string_view> nearestKeys(std::string_view typed) {
    constexpr std::size_t SHOWN_MOST = 4;
    // A typo is a couple of edits, a few more in a long key; a key cut short is as near as one.
    std::size_t fewest = 2 + typed.size() / 8;
    std::vector<std::string_view> nearest;
    const std::string lowered = asciiLowered(typed);
    for (const FieldRow& row : PILOT_FIELDS_TABLE) {
        const std::string key = asciiLowered(row.name());
        const std::size_t edits = key.starts_with(lowered) ? 1 : editDistance(lowered, key);
        if (edits < fewest)
            nearest.clear();
        if (edits <= fewest && nearest.size() < SHOWN_MOST) {
            fewest = edits;
            nearest.push_back(row.name());
        }
    }
    return nearest;
}

std::vector<std::string_view> fieldKeys() {
    std::vector<std::string_view> keys;
    for (const FieldRow& row : PILOT_FIELDS_TABLE)
        keys.push_back(row.name());
    return keys;
}

NumberRange storedRange(const FieldRow& row) {
    switch (row.bytes.coding) {
    case FieldCoding::name: break;
    case FieldCoding::word: return {0, WORD_MAX};
    case FieldCoding::byte:
    case FieldCoding::code:
    case FieldCoding::phoenixCount: return {0, BYTE_MAX};
    case FieldCoding::missionCount: return {0, MISSIONS_PER_CAMPAIGN_WORD - 1};
    case FieldCoding::campaignCount: return {0, WORD_MAX / MISSIONS_PER_CAMPAIGN_WORD};
    }
    return {};
}

std::string fieldText(const FieldRow& row, const PilotRecord& pilot, const WingmanTable& wingmen) {
    if (row.kind == FieldKind::number)
        return std::to_string(rowNumber(row, pilot, wingmen));
    return rowText(row, pilot, wingmen);
}

std::optional<long> fieldNumber(const FieldRow& row, const PilotRecord& pilot, const WingmanTable& wingmen) {
    if (row.kind != FieldKind::number)
        return std::nullopt;
    return rowNumber(row, pilot, wingmen);
}

std::optional<std::string_view> matchLabel(CodeTable table, std::string_view typed) {
    const std::string shape = labelShape(typed);
    for (std::string_view label : table)
        if (labelShape(label) == shape)
            return label;
    return std::nullopt;
}

std::optional<std::string_view> matchFieldLabel(const FieldRow& row, std::string_view typed) {
    if (const auto label = matchLabel(row.labels, typed))
        return label;
    const std::string shape = labelShape(typed);
    for (const LabelSpelling& spelling : row.spellings)
        if (labelShape(spelling.spelling) == shape)
            return matchLabel(row.labels, spelling.label);
    return std::nullopt;
}

Refusal refusalOfText(const FieldRow& row, std::string_view text, const PilotRecord& pilot,
                      const WingmanTable& wingmen) {
    switch (row.kind) {
    case FieldKind::text: return refusalOfName(row, text);
    case FieldKind::number:
        if (!isWholeNumber(text))
            return std::string("must be a whole number");
        if (const auto value = parseNumber(text))
            return refusalOfNumber(row, *value, pilot, wingmen);
        return rangeReason(row.fileRange);
    case FieldKind::label:
        if (labelShape(text) == labelShape(rowText(row, pilot, wingmen)) || matchFieldLabel(row, text))
            return std::nullopt;
        return labelsReason(row, text);
    }
    return std::nullopt;
}

Refusal setFieldText(const FieldRow& row, std::string_view text, PilotRecord& pilot, WingmanTable& wingmen) {
    if (Refusal refusal = refusalOfText(row, text, pilot, wingmen))
        return refusal;
    switch (row.kind) {
    case FieldKind::text: storeRowText(row, pilot, wingmen, text); break;
    case FieldKind::number: storeRowNumber(row, pilot, wingmen, *parseNumber(text)); break;
    case FieldKind::label:
        // A text equal to the present value that names no label (an unknown code) is kept as it is.
        if (const auto label = matchFieldLabel(row, text))
            storeRowText(row, pilot, wingmen, *label);
        break;
    }
    return std::nullopt;
}

Refusal refusalOfNumber(const FieldRow& row, long value, const PilotRecord& pilot, const WingmanTable& wingmen) {
    if (row.kind != FieldKind::number)
        return row.kind == FieldKind::text ? "must be a text" : labelsReason(row);
    if (row.fileRange.holds(value) || value == rowNumber(row, pilot, wingmen))
        return std::nullopt;
    return rangeReason(row.fileRange);
}

Refusal setFieldNumber(const FieldRow& row, long value, PilotRecord& pilot, WingmanTable& wingmen) {
    if (Refusal refusal = refusalOfNumber(row, value, pilot, wingmen))
        return refusal;
    storeRowNumber(row, pilot, wingmen, value);
    return std::nullopt;
}

NumberRange missionsRoom(const PilotRecord& pilot) {
    const long room = MISSION_WORD_MAX - static_cast<long>(pilot.campaigns) * MISSIONS_PER_CAMPAIGN_WORD;
    return {0, std::min(room, MISSIONS_MAX)};
}

NumberRange campaignsRoom(const PilotRecord& pilot) {
    const long missions = std::max(static_cast<long>(pilot.missions), 0L);
    return {0, (MISSION_WORD_MAX - missions) / MISSIONS_PER_CAMPAIGN_WORD};
}

Refusal refusalOfMissionWord(const PilotRecord& pilot, const PilotRecord& stored) {
    if (pilot.missions == stored.missions && pilot.campaigns == stored.campaigns)
        return std::nullopt;
    const long word = static_cast<long>(pilot.campaigns) * MISSIONS_PER_CAMPAIGN_WORD + pilot.missions;
    if (word <= MISSION_WORD_MAX)
        return std::nullopt;
    return "campaigns x 100 + missions must be at most " + std::to_string(MISSION_WORD_MAX);
}

}  // namespace varnok
