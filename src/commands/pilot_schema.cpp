#include "commands/pilot_schema.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "roster/pilot_fields.h"

namespace varnok {
namespace {

using Json = nlohmann::ordered_json;

constexpr int JSON_INDENT = 2;
constexpr char KEY_SEPARATOR = '.';

// Digits from first to last as one character of a pattern: "7" or "[2-8]".
std::string digitsPattern(char first, char last) {
    return first == last ? std::string(1, first) : std::string{'[', first, '-', last, ']'};
}

// Any count digits.
std::string anyDigits(std::size_t count) {
    if (count == 0)
        return {};
    return count == 1 ? "[0-9]" : "[0-9]{" + std::to_string(count) + "}";
}

// An alternation as one part of a longer pattern.
std::string grouped(const std::string& pattern) {
    return pattern.find('|') == std::string::npos ? pattern : "(" + pattern + ")";
}

// The numbers from low to high, both written with the same count of digits (leading zeros kept
// after the first digit).
std::string sameWidthPattern(const std::string& low, const std::string& high) {
    const std::string lowRest = low.substr(1);
    const std::string highRest = high.substr(1);
    const std::size_t restWidth = lowRest.size();
    const bool fromFirstOfDigit = lowRest == std::string(restWidth, '0');
    const bool toLastOfDigit = highRest == std::string(restWidth, '9');
    if (low[0] == high[0] && !(fromFirstOfDigit && toLastOfDigit))
        return low[0] + grouped(sameWidthPattern(lowRest, highRest));
    // From low to the end of its first digit, every number of the first digits between, then from
    // the start of high's first digit up to high.
    std::string pattern;
    char first = low[0];
    char last = high[0];
    if (!fromFirstOfDigit)
        pattern = first++ + grouped(sameWidthPattern(lowRest, std::string(restWidth, '9'))) + "|";
    if (!toLastOfDigit)
        --last;
    if (first <= last)
        pattern += digitsPattern(first, last) + anyDigits(restWidth) + "|";
    if (!toLastOfDigit)
        pattern += high[0] + grouped(sameWidthPattern(std::string(restWidth, '0'), highRest)) + "|";
    pattern.pop_back();
    return pattern;
}

Json objectSchema() { return {{"type", "object"}, {"properties", Json::object()}, {"additionalProperties", false}}; }

Json fieldSchema(const FieldRow& row) {
    const NumberRange stored = storedRange(row);
    switch (row.kind) {
    case FieldKind::text: return {{"type", "string"}, {"maxLength", row.longest}};
    case FieldKind::number: return {{"type", "integer"}, {"minimum", stored.low}, {"maximum", stored.high}};
    case FieldKind::label: break;
    }
    Json labels = {{"enum", jsonLabels(row.labels)}};
    const long firstUnknown = static_cast<long>(row.labels.size());
    if (firstUnknown > stored.high)
        return labels;
    // dump writes a code in no table as "unknown code N".
    Json unknown = {{"type", "string"},
                    {"pattern", "^unknown code (" + numbersPattern(firstUnknown, stored.high) + ")$"}};
    return {{"anyOf", Json::array({labels, unknown})}};
}

// A pilot: its slot, then every key of the catalogue, nested as dump nests them.
Json pilotSchema() {
    Json pilot = objectSchema();
    pilot["properties"]["slot"] = {{"type", "integer"}, {"minimum", 1}, {"maximum", SLOT_COUNT}};
    for (const FieldRow& row : PILOT_FIELDS_TABLE) {
        Json* group = &pilot;
        std::string_view key = row.name();
        for (std::size_t dot; (dot = key.find(KEY_SEPARATOR)) != std::string_view::npos; key.remove_prefix(dot + 1)) {
            Json& inner = (*group)["properties"][std::string(key.substr(0, dot))];
            if (inner.is_null())
                inner = objectSchema();
            group = &inner;
        }
        (*group)["properties"][std::string(key)] = fieldSchema(row);
    }
    pilot["required"] = Json::array({"slot"});
    return pilot;
}

constexpr const char* SCHEMA_DESCRIPTION =
    "The pilots of a VARNOK roster as 'varnok-roster dump' writes them and 'varnok-roster apply' "
    "takes them back. A pilot needs only its slot: a key left out leaves its field as it is. "
    "Numbers range over what the file can hold. Beyond this schema, apply checks the mission word "
    "(campaigns x 100 + missions at most 32767 on the pilot as it will be written, so campaigns "
    "above 327 only as stored) and that no slot comes twice; it takes a stored value back "
    "unchanged (a campaigns count above 327, an \"unknown code N\"), and accepts labels in any case "
    "and padding.";

}  // namespace

std::string pilotsSchema() {
    Json schema = {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
                   {"title", "varnok-roster dump"},
                   {"description", SCHEMA_DESCRIPTION}};
    Json top = objectSchema();
    top["properties"]["pilots"] = {{"type", "array"}, {"items", pilotSchema()}};
    top["required"] = Json::array({"pilots"});
    schema.update(top);
    return schema.dump(JSON_INDENT) + "\n";
}

std::string numbersPattern(long low, long high) {
    std::string pattern;
    // One alternative for each count of digits.
    for (long first = low; first <= high;) {
        const std::string width = std::to_string(first);
        long last = 9;
        for (std::size_t digits = 1; digits < width.size(); ++digits)
            last = last * 10 + 9;
        last = std::min(last, high);
        // Appended apart rather than joined with +, which GCC 12 takes for an overlapping copy in a
        // release build.
        if (!pattern.empty())
            pattern += '|';
        pattern += sameWidthPattern(width, std::to_string(last));
        first = last + 1;
    }
    return pattern;
}

}  // namespace varnok
