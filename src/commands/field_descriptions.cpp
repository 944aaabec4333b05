/*
 * Builds the text of the key list from the rows of the field table, so a row added there is listed
 * without a change here.
 */
#include "commands/field_descriptions.h"

#include <nlohmann/json.hpp>

#include "roster/pilot_fields.h"

namespace varnok {
namespace {

using Json = nlohmann::ordered_json;

std::string rangeText(NumberRange range) { return std::to_string(range.low) + " to " + std::to_string(range.high); }

std::string kindText(const FieldRow& row) {
    switch (row.kind) {
    case FieldKind::text: return "text, at most " + std::to_string(row.longest) + " characters";
    case FieldKind::number: return "number, " + rangeText(row.fileRange);
    // The colon leads into the label lines that keyLines adds beneath.
    case FieldKind::label: return "label, one of:";
    }
    return {};
}

}  // namespace

std::vector<std::string> keyLines() {
    std::vector<std::string> lines;
    for (const FieldRow& row : PILOT_FIELDS_TABLE) {
        lines.push_back(std::string(row.name()) + ": " + kindText(row));
        if (row.kind == FieldKind::label)
            for (const std::string& label : jsonLabels(row.labels))
                lines.push_back("  " + Json(label).dump());
        // Runs for rows of every kind; a row without other spellings adds nothing. Json's dump
        // supplies the quotes and escapes, and throws on a string that is not UTF-8.
        for (const LabelSpelling& spelling : row.spellings)
            lines.push_back("  also taken: " + Json(spelling.spelling).dump() + " for " + Json(spelling.label).dump());
    }
    return lines;
}

}  // namespace varnok
