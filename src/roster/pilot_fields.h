#pragma once
// The catalogue of a pilot's editable fields: one row per field of PilotRecord and of each
// wingman, with its key, its kind, its limits or labels, where its bytes lie in a slot and how
// they are coded, and how it is read and set. The slot codec walks the rows; screens and other
// front ends take every limit, label and access from here, so that none has to know a field. A
// row's parts are in field_row.h; the rows are built in pilot_field_rows.h.
#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "roster/code_tables.h"
#include "roster/field_row.h"
#include "roster/pilot_field_rows.h"
#include "roster/records.h"
#include "roster/roster_layout.h"

namespace varnok {

// A row's value read and set through its access, on the record it reaches; nothing is checked.
template <typename Record>
std::string textIn(const FieldRow& row, const Record& record) {
    return accessOf<Record>(row).readText(record);
}
template <typename Record>
void storeTextIn(const FieldRow& row, Record& record, std::string_view text) {
    accessOf<Record>(row).storeText(record, text);
}
template <typename Record>
long numberIn(const FieldRow& row, const Record& record) {
    return accessOf<Record>(row).readNumber(record);
}
template <typename Record>
void storeNumberIn(const FieldRow& row, Record& record, long value) {
    accessOf<Record>(row).storeNumber(record, value);
}

// The same on a pilot and its wingmen, through the record the row reaches; nothing is checked.
std::string rowText(const FieldRow& row, const PilotRecord& pilot, const WingmanTable& wingmen);
void storeRowText(const FieldRow& row, PilotRecord& pilot, WingmanTable& wingmen, std::string_view text);
long rowNumber(const FieldRow& row, const PilotRecord& pilot, const WingmanTable& wingmen);
void storeRowNumber(const FieldRow& row, PilotRecord& pilot, WingmanTable& wingmen, long value);

// A heading of the eight medal names without their padding, each starting at its column (from 0).
std::string medalHeader(const std::array<std::size_t, MEDAL_COUNT>& columns);

// Every editable field: the pilot's own, the pilot's medals, then wingmen A to D (name, rank,
// face, medals).
inline constexpr auto PILOT_FIELDS_TABLE = field_access::joinRows(
    field_access::joinRows(field_access::OWN_PILOT_ROWS, field_access::pilotMedalRows(field_access::medalSequence)),
    field_access::joinRows(field_access::joinRows(field_access::wingmanRows<0>(field_access::medalSequence),
                                                  field_access::wingmanRows<1>(field_access::medalSequence)),
                           field_access::joinRows(field_access::wingmanRows<2>(field_access::medalSequence),
                                                  field_access::wingmanRows<3>(field_access::medalSequence))));

// The row of a key known when the program is built; a key in no row stops the build.
constexpr const FieldRow& fieldNamed(std::string_view key) {
    for (const FieldRow& row : PILOT_FIELDS_TABLE)
        if (row.name() == key)
            return row;
    throw std::logic_error("no field has this key");
}

// The row of a field of the pilot itself (owner PILOT_ITSELF) or of wingman 0 to 3, by its key
// below the owner: "name", "rank", "medals.DFC".
constexpr const FieldRow& fieldOf(std::size_t owner, std::string_view part) {
    if (owner == PILOT_ITSELF)
        return fieldNamed(part);
    const std::string_view letter = field_access::WINGMAN_LETTERS.at(owner);
    return fieldNamed(field_access::joinKey<4>({"wingmen.", letter, ".", part}).view());
}

// The row of medal `medal` (in the order of MEDAL_NAMES) of the pilot itself or of wingman 0 to 3.
constexpr const FieldRow& medalField(std::size_t owner, std::size_t medal) {
    return fieldOf(owner, field_access::joinKey<2>({"medals.", MEDAL_NAMES.at(medal)}).view());
}

// The reason a value is refused; none when it is taken.
using Refusal = std::optional<std::string>;

// The row of a key, matched exactly; none for a key in no row.
const FieldRow* findField(std::string_view key);
// The row of a key whatever the case of its letters ("medals.dfc"); none for a key in no row.
const FieldRow* findFieldIgnoringCase(std::string_view key);
// The keys nearest a key that is none, ignoring case, at most four of them; none when even the
// nearest is too far off to be taken for a typo of it.
std::vector<std::string_view> nearestKeys(std::string_view typed);
// Every key, in table order.
std::vector<std::string_view> fieldKeys();

// What a field's bytes can hold as the file is read: a number field's values (campaigns up to
// 655, past what a new value may take), a label field's codes; nothing for a text field.
NumberRange storedRange(const FieldRow& row);

// A field's value as text: the characters of a name, the decimal number, or the label.
std::string fieldText(const FieldRow& row, const PilotRecord& pilot, const WingmanTable& wingmen);
// A number field's value; none for a text or label field.
std::optional<long> fieldNumber(const FieldRow& row, const PilotRecord& pilot, const WingmanTable& wingmen);

// The label of the table that the typed text names, ignoring case, the blanks around it and the
// width of runs of blanks inside it; none when it names no label.
std::optional<std::string_view> matchLabel(CodeTable table, std::string_view typed);

// The label of the field that the typed text names as matchLabel matches, or through one of the
// row's other wordings ("Counter Measures only" for "Counter Measures"); none when it names none.
std::optional<std::string_view> matchFieldLabel(const FieldRow& row, std::string_view typed);

// The width of the lines a refusal gives after its first (which are indented by two blanks).
constexpr std::size_t REFUSAL_DETAIL_WIDTH = 78;

// Why typed text cannot become the field's value (a number outside the file's range, a text too
// long or holding a byte that ends a name, a word that is no label, naming the label it is a typo
// of, if any, followed by the labels in lines of REFUSAL_DETAIL_WIDTH). A text equal to the field's
// present value (a label matched as matchLabel does) is always taken, so a loaded value the range
// refuses, or a code in no table, can be given back unchanged.
Refusal refusalOfText(const FieldRow& row, std::string_view text, const PilotRecord& pilot,
                      const WingmanTable& wingmen);
// Sets the field from typed text when refusalOfText takes it; a label is stored as the table spells it.
Refusal setFieldText(const FieldRow& row, std::string_view text, PilotRecord& pilot, WingmanTable& wingmen);
// The same for a number given as a number; a text or label field refuses it.
Refusal refusalOfNumber(const FieldRow& row, long value, const PilotRecord& pilot, const WingmanTable& wingmen);
Refusal setFieldNumber(const FieldRow& row, long value, PilotRecord& pilot, WingmanTable& wingmen);

// The missions and campaigns a pilot's other count leaves room for; high is below low when the
// campaigns leave no room for any missions.
NumberRange missionsRoom(const PilotRecord& pilot);
NumberRange campaignsRoom(const PilotRecord& pilot);
// Why the pilot as it will be saved cannot be: its mission word above MISSION_WORD_MAX after a
// count was changed from `stored` (a word loaded that high is written back as it was).
Refusal refusalOfMissionWord(const PilotRecord& pilot, const PilotRecord& stored);

}  // namespace varnok
