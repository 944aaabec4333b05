#pragma once
// The numbered-choice editors: a list of permitted labels, the old value, and a choice number.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "roster/code_tables.h"
#include "roster/pilot_fields.h"
#include "roster/records.h"
#include "tui/terminal.h"

namespace varnok {

// How a list prints its choices from the labels themselves: each number right-aligned in
// numberWidth, then afterNumber and the label padded to labelWidth, perRow choices to a row; a
// row ends at its last character.
struct ChoiceColumns {
    int perRow = 1;
    int numberWidth = 1;
    std::string_view afterNumber = " ";
    std::size_t labelWidth = 0;
};

// The rows of choices firstCode onwards of the labels, numbered from 1; the hand-written lines
// instead where a list has them.
std::vector<std::string> choiceLines(CodeTable labels, int firstCode, const ChoiceColumns& columns,
                                     std::span<const std::string_view> writtenLines = {});

// The texts and rows of one numbered-choice editor of a field; choice n stores the label of code
// n - 1 + firstCode of the field's row. Its choices are printed from the labels in `columns`, or
// as the hand-written `writtenLines` where the list words them otherwise.
struct ChoiceList {
    std::string_view helpTitle;  // what its help calls the list ("the rank")
    std::string_view heading;
    bool blankAfterHeading;
    ChoiceColumns columns;
    std::span<const std::string_view> writtenLines;
    std::string_view oldValueText;
    std::string_view prompt;
    int firstCode;
    int messageRow;
    std::string_view rePrompt;  // the prompt padded with blanks that wipe out a wrong answer
};

// How many choices a list offers: its table's labels from firstCode on.
constexpr int choicesFrom(CodeTable labels, int firstCode) { return static_cast<int>(labels.size()) - firstCode; }

// The pilot's rank list, which the wingmen's shares; its message stands over the old rank, one row
// above the prompt.
inline constexpr ChoiceList RANK_LIST{.helpTitle = "the rank",
                                      .heading = "Valid ranks",
                                      .blankAfterHeading = false,
                                      .columns = {.perRow = 6, .numberWidth = 2, .labelWidth = 5},
                                      .writtenLines = {},
                                      .oldValueText = "Old rank: ",
                                      .prompt = "New rank: ",
                                      .firstCode = 0,
                                      .messageRow = 5,
                                      .rePrompt = "New rank:       "};

// The range message of a numbered choice, for example "Please type in a number between 1 and 4".
std::string rangeMessage(int low, int high);
// Draws the list of labels and the old value, reads choice numbers (re-asking on the same two
// rows) and returns the label chosen.
std::string_view chooseLabel(Console& console, const ChoiceList& list, CodeTable labels, std::string_view oldValue);

// The same for the field of row in record, which takes the label chosen.
template <typename Record>
void chooseFieldLabel(Console& console, const ChoiceList& list, const FieldRow& row, Record& record) {
    storeTextIn(row, record, chooseLabel(console, list, row.labels, textIn(row, record)));
}

void editStatus(Console& console, PilotRecord& pilot);
void editInsignia(Console& console, PilotRecord& pilot);
void editRank(Console& console, PilotRecord& pilot);
void editFlightConfig(Console& console, PilotRecord& pilot);
void editArea(Console& console, PilotRecord& pilot);

}  // namespace varnok
