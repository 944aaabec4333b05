/*
 * Shows a numbered list of labels, asks for a number until one is in range, and gives back the
 * label it stands for. chooseLabel runs this: drawChoiceList writes the screen from a ChoiceList
 * and the lines of choiceLines, and askChoiceAgain repeats the question on fixed rows. A choice
 * counts from 1, while the label table is indexed from 0 and may have its first entries left out,
 * so firstCode links the two and must be used alike in drawing and in picking. The pilot editors
 * at the end pair such a list with a field's row and share one path.
 */
#include "screens/editor/choice_lists.h"

#include <algorithm>
#include <array>

#include "tui/answers.h"

namespace varnok {

namespace {

// The fifth choice is worded "Flight " with a blank, which the label does not have.
constexpr std::array<std::string_view, 3> FLIGHT_CONFIG_LINES = {
    "1 Training      2 Single",
    "3 Simulated     4 Flight ",
    "5 Campaign",
};

// Ends without a line end after the prompt, so the answer is typed right behind it. The number of
// lines written here decides where the prompt lands, and the messageRow of each list has to agree
// with that.
void drawChoiceList(Screen& screen, const ChoiceList& list, CodeTable labels, std::string_view oldValue) {
    startScreen(screen);
    writeLine(screen, list.heading);
    if (list.blankAfterHeading)
        writeLineEnd(screen);
    for (const std::string& line : choiceLines(labels, list.firstCode, list.columns, list.writtenLines))
        writeLine(screen, line);
    writeLineEnd(screen);
    writeText(screen, list.oldValueText);
    writeLine(screen, oldValue);
    writeText(screen, list.prompt);
}

// Both wrong-answer rows are written over, so the screen never scrolls however often it is asked.
NumberAnswer askChoiceAgain(Console& console, const ChoiceList& list, int choiceCount) {
    Screen& screen = console.screen;
    moveCursor(screen, 1, list.messageRow);
    setColour(screen, LABEL_COLOUR);
    writeLine(screen, rangeMessage(1, choiceCount));
    writeText(screen, list.rePrompt);
    // The cursor goes to where the answer stood behind the first prompt, not to the end of
    // rePrompt: "New status: " has 12 characters, so typing starts in column 13. The blanks at the
    // end of rePrompt reach further and wipe the start of the previous wrong answer.
    moveCursor(screen, static_cast<int>(list.prompt.size()) + 1, list.messageRow + 1);
    setColour(screen, VALUE_COLOUR);
    return readNumberAnswer(console);
}

// A choice-list editor of a pilot attribute: its list and the row of the field it changes.
struct PilotChoiceEditor {
    // The list says how the question looks, the row which field it is about. The row is held by
    // reference, so it must outlive the editor; the constants below are constexpr, which has
    // fieldNamed resolved while compiling.
    ChoiceList list;
    const FieldRow& row;
};

// With a firstCode of 1 the table's entry 0 is not offered: choice 1 stands for labels[1].
constexpr PilotChoiceEditor STATUS_EDITOR{.list = {.helpTitle = "the status",
                                                   .heading = "Valid status choices:",
                                                   .blankAfterHeading = true,
                                                   .columns = {.perRow = 2, .labelWidth = 14},
                                                   .writtenLines = {},
                                                   .oldValueText = "Old status: ",
                                                   .prompt = "New status: ",
                                                   .firstCode = 1,
                                                   .messageRow = 7,
                                                   .rePrompt = "New Status:       "},
                                          .row = fieldNamed("status")};
// A numberWidth of 2 puts a blank before the numbers 1 to 9, so that they line up with numbers of
// two digits.
constexpr PilotChoiceEditor INSIGNIA_EDITOR{.list = {.helpTitle = "the squadron insignia",
                                                     .heading = "Valid squadron insignias:",
                                                     .blankAfterHeading = true,
                                                     .columns = {.perRow = 2, .numberWidth = 2, .labelWidth = 30},
                                                     .writtenLines = {},
                                                     .oldValueText = "Old squadron insignia: ",
                                                     .prompt = "New squadron insignia: ",
                                                     .firstCode = 0,
                                                     .messageRow = 14,
                                                     .rePrompt = "New Squadron insignia:       "},
                                            .row = fieldNamed("insignia")};
// The rank list is one line shorter: its message stands over the old rank.
constexpr PilotChoiceEditor RANK_EDITOR{.list = RANK_LIST, .row = fieldNamed("rank")};
// The written lines replace the built ones, so columns has no effect here, yet the answer is still
// looked up in the label table: choice 3 returns labels[2]. The lines must therefore keep the
// table's order and count. Seven lines stand before the prompt (heading, blank, three of choices,
// blank, old value), and messageRow is the eighth, so the message goes over the first prompt.
constexpr PilotChoiceEditor FLIGHT_CONFIG_EDITOR{.list = {.helpTitle = "the flight configuration",
                                                          .heading = "Valid flight configuration choices:",
                                                          .blankAfterHeading = true,
                                                          .columns = {},
                                                          .writtenLines = FLIGHT_CONFIG_LINES,
                                                          .oldValueText = "Old flight configuration: ",
                                                          .prompt = "New flight configuration: ",
                                                          .firstCode = 0,
                                                          .messageRow = 8,
                                                          .rePrompt = "New flight configuration:       "},
                                                 .row = fieldNamed("flightConfig")};
constexpr PilotChoiceEditor AREA_EDITOR{.list = {.helpTitle = "the area of operations",
                                                 .heading = "Valid area of operation choices:",
                                                 .blankAfterHeading = true,
                                                 .columns = {.perRow = 2, .labelWidth = 22},
                                                 .writtenLines = {},
                                                 .oldValueText = "Old area of operation: ",
                                                 .prompt = "New area of operation: ",
                                                 .firstCode = 0,
                                                 .messageRow = 7,
                                                 .rePrompt = "New area of operation:       "},
                                        .row = fieldNamed("area")};

// The one path the five editors below share; they differ only in the constant they pass.
void editPilotChoice(Console& console, const PilotChoiceEditor& editor, PilotRecord& pilot) {
    chooseFieldLabel(console, editor.list, editor.row, pilot);
}

}  // namespace

std::vector<std::string> choiceLines(CodeTable labels, int firstCode, const ChoiceColumns& columns,
                                     std::span<const std::string_view> writtenLines) {
    // Written lines are returned exactly as given, including a blank at the end, which built lines
    // lose below.
    if (!writtenLines.empty())
        return {writtenLines.begin(), writtenLines.end()};
    std::vector<std::string> lines;
    const int count = choicesFrom(labels, firstCode);
    for (int choice = 1; choice <= count; ++choice) {
        // Choices run across, then down: with two to a row, choices 1, 3 and 5 each begin a line.
        // Choice 1 always begins one, so lines.back() below has a line to give. perRow must not be
        // 0, as it is the divisor.
        if ((choice - 1) % columns.perRow == 0)
            lines.emplace_back();
        std::string& line = lines.back();
        const std::string number = std::to_string(choice);
        // In a width of 2, the number 7 gets one blank and 12 none. The max with 0 matters for a
        // number wider than its column: a negative count cast to size_t would ask for an enormous
        // padding.
        line.append(static_cast<std::size_t>(std::max(columns.numberWidth - static_cast<int>(number.size()), 0)), ' ');
        line += number;
        line += columns.afterNumber;
        std::string label(labels[static_cast<std::size_t>(choice - 1 + firstCode)]);
        // Pads the label so that the next column starts at the same place on each line. The max
        // keeps a label longer than labelWidth whole; it pushes the next column along instead of
        // being cut.
        label.resize(std::max(label.size(), columns.labelWidth), ' ');
        line += label;
    }
    for (std::string& line : lines)
        line.erase(line.find_last_not_of(' ') + 1);
    return lines;
}

std::string rangeMessage(int low, int high) {
    return "Please type in a number between " + std::to_string(low) + " and " + std::to_string(high);
}

// Returns only once an answer is in range, however many tries that takes. The view returned owns
// no characters, so it is good only as long as the table's labels are.
std::string_view chooseLabel(Console& console, const ChoiceList& list, CodeTable labels, std::string_view oldValue) {
    const int choiceCount = choicesFrom(labels, list.firstCode);
    drawChoiceList(console.screen, list, labels, oldValue);
    // Has to be a named local: it then lasts through the first question and each repeat, whereas a
    // temporary would be gone before the first answer is read.
    const HelpWhileAsking help(
        console, promptHelp(console, list.helpTitle,
                            "The number of a choice, from 1 to " + std::to_string(choiceCount) + ", as listed.",
                            "the old choice"));
    setColour(console.screen, VALUE_COLOUR);
    NumberAnswer choice = readNumberAnswer(console);
    // A line that holds no number is as wrong as a number out of range.
    while (!inRange(choice, 1, choiceCount))
        choice = askChoiceAgain(console, list, choiceCount);
    // The loop has ended, so choice holds a number and can be dereferenced. With a firstCode of 1,
    // choice 2 gives index 2 - 1 + 1 = 2; with 0 it gives index 1. This is the same sum
    // choiceLines uses, so the label returned is the one shown beside the number.
    return labels[static_cast<std::size_t>(*choice - 1 + list.firstCode)];
}

void editStatus(Console& console, PilotRecord& pilot) { editPilotChoice(console, STATUS_EDITOR, pilot); }
void editInsignia(Console& console, PilotRecord& pilot) { editPilotChoice(console, INSIGNIA_EDITOR, pilot); }
void editRank(Console& console, PilotRecord& pilot) { editPilotChoice(console, RANK_EDITOR, pilot); }
void editFlightConfig(Console& console, PilotRecord& pilot) { editPilotChoice(console, FLIGHT_CONFIG_EDITOR, pilot); }
void editArea(Console& console, PilotRecord& pilot) { editPilotChoice(console, AREA_EDITOR, pilot); }

}  // namespace varnok
