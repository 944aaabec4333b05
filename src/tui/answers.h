#pragma once
// The console operations every screen shares: hotkeys, numbers and the three kinds of answer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/ascii_case.h"
#include "tui/terminal.h"

namespace varnok {

// A number answer: empty when what was typed is no 16-bit signed integer.
using NumberAnswer = std::optional<std::int16_t>;

// The scrolling re-prompt of the menus that answer a wrong letter under it.
constexpr std::string_view INVALID_SELECTION = "Please type in a valid selection.            ";
constexpr std::string_view PADDED_LONG_ARROW = "--->    ";

// The carriage-return character an empty line gives as a letter answer.
constexpr char EMPTY_LETTER_ANSWER = '\r';

// Writes the letter in the value colour; leaves the label colour current.
void writeHotkey(Screen& screen, char letter);
// Writes n in the value colour with no blanks; leaves the label colour current.
void writeNumber(Screen& screen, long n);
// Writes text, then a line end.
void writeLine(Screen& screen, std::string_view text);
// Clears the screen and makes the label colour current, as every screen begins; the text starts
// at column 1 of firstRow.
void startScreen(Screen& screen, int firstRow = 1);
// Writes n right-aligned in width columns in the current colour; a longer number is written whole.
void writeNumberWidth(Screen& screen, long n, int width);

// The first character of a line as typed; an empty line gives EMPTY_LETTER_ANSWER.
char readLetterAnswer(Console& console);
// A signed decimal number; blanks and empty lines before it are skipped, the rest of its line dropped.
NumberAnswer readNumberAnswer(Console& console);
// The whole line as typed, at most ANSWER_MAX characters.
std::string readTextAnswer(Console& console);
// The whole line as typed, or nothing when more was typed than an answer holds (ANSWER_MAX
// characters; only line mode takes such a line); the echo shows what an answer holds.
std::optional<std::string> readWholeTextAnswer(Console& console);
// Waits until the player ends a line; what is typed is discarded.
void waitForEnter(Console& console);

// Writes message and "Please hit <Enter> to continue..." under the cursor in the label colour, then
// waits for Enter.
void tellAndWait(Console& console, std::string_view message);

bool inRange(NumberAnswer answer, int low, int high);

// How a menu answers a wrong letter without scrolling: its message and padded arrow over the same
// two rows every time, and the column where the answer is typed again.
struct FixedRowReprompt {
    int column;      // where the message and the padded arrow begin
    int messageRow;  // the padded arrow stands on the row below
    std::string_view message;
    std::string_view paddedArrow;
    int answerColumn;
    std::uint8_t messageColour;
};

// Reads letter answers, starting from answer, until its upper-case form is one of acceptedLetters;
// returns it as typed. Every further answer echoes in the value colour.
char askAgainOnFixedRows(Console& console, char answer, std::string_view acceptedLetters,
                         const FixedRowReprompt& reprompt);

// Reads letter answers, starting from answer, until its upper-case form is one of acceptedLetters;
// each wrong one is answered under it with message and arrow in the label colour, scrolling the
// screen as it fills. Returns the accepted letter upper-cased.
char askAgainBelow(Console& console, char answer, std::string_view acceptedLetters, std::string_view message,
                   std::string_view arrow);

// Asks again under the previous answer until the value lies between low and high; returns it.
// Leaves the label colour current.
std::int16_t askAgainInRange(Console& console, std::string_view text, std::int16_t low, std::int16_t high,
                             NumberAnswer value);

// Makes page the help of every question asked while it stands; the help before comes back after.
class HelpWhileAsking {
public:
    HelpWhileAsking(Console& console, HelpPage page);
    ~HelpWhileAsking();
    HelpWhileAsking(const HelpWhileAsking&) = delete;
    HelpWhileAsking& operator=(const HelpWhileAsking&) = delete;

private:
    Console& console;
    const HelpPage* before;
    HelpPage page;
};

// The help of a prompt: the typing keys, what it takes, and how to go back. Where Esc leaves the
// prompt, Esc keeps `kept` ("the old name") and leads back as the console says; elsewhere the
// prompt has no way back but an answer.
HelpPage promptHelp(const Console& console, std::string_view title, std::string_view answer, std::string_view kept);

// Thrown by a read when the player presses Esc at a question that Esc leaves.
struct QuestionLeft {};

// Makes Esc leave the questions asked while it stands, for leadsTo ("the pilot screen"); where Esc
// led before comes back after.
class EscapeLeadsTo {
public:
    EscapeLeadsTo(Console& console, std::string_view leadsTo);
    ~EscapeLeadsTo();
    EscapeLeadsTo(const EscapeLeadsTo&) = delete;
    EscapeLeadsTo& operator=(const EscapeLeadsTo&) = delete;

private:
    Console& console;
    std::string_view before;
};

// Runs edit, a field editor, with Esc leaving its questions for leadsTo ("the pilot screen").
// When the player leaves, record is put back as it was before edit began, even where edit stored
// some answers already.
template <typename Record, typename Edit>
void editLeavably(Console& console, Record& record, std::string_view leadsTo, Edit&& edit) {
    const Record before = record;
    const EscapeLeadsTo leavable(console, leadsTo);
    try {
        edit();
    } catch (const QuestionLeft&) {
        record = before;
    }
}

// Asks a question through ask() with Esc leaving it for leadsTo ("the main menu"); returns the
// answer, or nothing when the player pressed Esc. The help ask() gives is built while Esc leaves.
template <typename Ask>
auto askLeavably(Console& console, std::string_view leadsTo, Ask&& ask) -> std::optional<std::invoke_result_t<Ask>> {
    const EscapeLeadsTo leavable(console, leadsTo);
    try {
        return ask();
    } catch (const QuestionLeft&) {
        return std::nullopt;
    }
}

}  // namespace varnok
