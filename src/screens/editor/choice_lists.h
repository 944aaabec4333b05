#pragma once
// The numbered-choice editors: a list of permitted labels, the old value, and a choice number.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "tui/terminal.h"
#include "roster/code_tables.h"
#include "roster/records.h"

namespace varnok {

// The texts and rows of one numbered-choice editor; choice n stores labels[n - 1 + firstCode].
struct ChoiceList {
    std::string_view heading;
    bool blankAfterHeading;
    std::span<const std::string_view> choiceLines;
    std::string_view oldValueText;
    std::string_view prompt;
    CodeTable labels;
    int firstCode;
    int choiceCount;
    int messageRow;
    std::string_view rePrompt;  // the prompt padded with blanks that wipe out a wrong answer
};

// How many choices a list offers: its table's labels from firstCode on.
constexpr int choicesFrom(CodeTable labels, int firstCode) { return static_cast<int>(labels.size()) - firstCode; }

// The ranks as the pilot's and the wingmen's rank editors list them.
inline constexpr std::array<std::string_view, 2> RANK_CHOICE_LINES = {
    " 1 WOC   2 WO1   3 WO2   4 WO3   5 WO4   6 2LT",
    " 7 1LT   8 CPT   9 MAJ  10 LTC  11 COL  12 BG",
};

// The pilot's rank list; its message stands over the old rank, one row above the prompt.
inline constexpr ChoiceList RANK_LIST{.heading = "Valid ranks",
                                      .blankAfterHeading = false,
                                      .choiceLines = RANK_CHOICE_LINES,
                                      .oldValueText = "Old rank: ",
                                      .prompt = "New rank: ",
                                      .labels = RANK_TABLE,
                                      .firstCode = 0,
                                      .choiceCount = choicesFrom(RANK_TABLE, 0),
                                      .messageRow = 5,
                                      .rePrompt = "New rank:       "};

// The range message of a numbered choice, for example "Please type in a number between 1 and 4".
std::string rangeMessage(int low, int high);
// Draws the list, reads choice numbers (re-asking on the same two rows) and stores the chosen label.
void chooseLabel(Console& console, const ChoiceList& list, std::string& field);

void editStatus(Console& console, PilotRecord& pilot);
void editInsignia(Console& console, PilotRecord& pilot);
void editRank(Console& console, PilotRecord& pilot);
void editFlightConfig(Console& console, PilotRecord& pilot);
void editArea(Console& console, PilotRecord& pilot);

} // namespace varnok
