#include "tui/answers.h"

#include <cctype>
#include <limits>
#include <utility>

namespace varnok {

namespace {

// Digits beyond this magnitude make no 16-bit answer of either sign, so reading stops there.
constexpr long NUMBER_MAGNITUDE_MAX = -static_cast<long>(std::numeric_limits<std::int16_t>::min());

// The help of a question whose screen has none of its own.
const HelpPage ANY_QUESTION_HELP{.title = "this question", .keys = typingKeys(), .answer = {}, .goBack = {}};

// Reads one line, echoes at the cursor in the current colour what an answer holds of it,
// followed by a line end, and tells whether the line held more.
std::string readEchoedLine(Console& console, bool& tooLong) {
    const HelpPage& help = console.help != nullptr ? *console.help : ANY_QUESTION_HELP;
    std::string line;
    if (!console.escapeLeadsTo.empty()) {
        std::optional<std::string> answered = console.terminal.readLeavableLine(console.screen, help);
        if (!answered)
            throw QuestionLeft{};
        line = std::move(*answered);
    } else {
        line = console.terminal.readLine(console.screen, help);
    }
    tooLong = line.size() > ANSWER_MAX;
    if (tooLong)
        line.resize(ANSWER_MAX);
    writeText(console.screen, line);
    writeLineEnd(console.screen);
    return line;
}

std::string readEchoedLine(Console& console) {
    bool tooLong = false;
    return readEchoedLine(console, tooLong);
}

// What one typed line gives a number answer.
struct ParsedNumber {
    bool blank = false;  // the line held only blanks: the number is still to come
    NumberAnswer value;  // the number, or empty when the line holds no valid 16-bit number
};
// A blank line gives no number yet; digits after an optional sign give the number, the rest of
// the line dropped; anything else, or a number outside -32768 to 32767, gives no valid answer.
ParsedNumber parseNumberLine(std::string_view line) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string_view::npos)
        return {true, std::nullopt};
    bool negative = false;
    if (line[i] == '+' || line[i] == '-')
        negative = line[i++] == '-';
    long value = 0;
    std::size_t digits = 0;
    for (; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i, ++digits) {
        value = value * 10 + (line[i] - '0');
        if (value > NUMBER_MAGNITUDE_MAX)
            return {false, std::nullopt};
    }
    if (digits == 0)
        return {false, std::nullopt};
    if (negative)
        value = -value;
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        return {false, std::nullopt};
    return {false, static_cast<std::int16_t>(value)};
}

// Where Esc leaves the questions being asked, adds it to page, after Enter, and says that it keeps
// `kept` and where it leads. Returns whether it did.
bool addEscapeHelp(const Console& console, HelpPage& page, std::string_view kept) {
    if (console.escapeLeadsTo.empty())
        return false;
    page.keys.insert(page.keys.begin() + 1, HelpKey{"Esc", "Go back without changing anything."});
    page.goBack = "Esc keeps " + std::string(kept) + " and goes back to " + std::string(console.escapeLeadsTo) + ".";
    return true;
}

}  // namespace

void writeHotkey(Screen& screen, char letter) {
    setColour(screen, VALUE_COLOUR);
    writeByte(screen, static_cast<unsigned char>(letter));
    setColour(screen, LABEL_COLOUR);
}

void writeNumber(Screen& screen, long n) {
    setColour(screen, VALUE_COLOUR);
    writeText(screen, std::to_string(n));
    setColour(screen, LABEL_COLOUR);
}

void writeLine(Screen& screen, std::string_view text) {
    writeText(screen, text);
    writeLineEnd(screen);
}

void startScreen(Screen& screen, int firstRow) {
    clearScreen(screen);
    setColour(screen, LABEL_COLOUR);
    moveCursor(screen, 1, firstRow);
}

HelpWhileAsking::HelpWhileAsking(Console& c, HelpPage shown) : console(c), before(c.help), page(std::move(shown)) {
    console.help = &page;
}

HelpWhileAsking::~HelpWhileAsking() { console.help = before; }

EscapeLeadsTo::EscapeLeadsTo(Console& c, std::string_view leadsTo) : console(c), before(c.escapeLeadsTo) {
    console.escapeLeadsTo = leadsTo;
}

EscapeLeadsTo::~EscapeLeadsTo() { console.escapeLeadsTo = before; }

HelpPage promptHelp(const Console& console, std::string_view title, std::string_view answer, std::string_view kept) {
    HelpPage page{.title = std::string(title), .keys = typingKeys(), .answer = std::string(answer), .goBack = {}};
    if (!addEscapeHelp(console, page, kept))
        page.goBack = "This question has no way back: it waits for an answer.";
    return page;
}

void tellAndWait(Console& console, std::string_view message) {
    HelpPage page{.title = "a message", .keys = {{"Enter", "Go on."}}, .answer = {}, .goBack = {}};
    // Inside a field editor Esc leaves its messages too.
    addEscapeHelp(console, page, "the old value");
    const HelpWhileAsking help(console, std::move(page));
    setColour(console.screen, LABEL_COLOUR);
    writeLine(console.screen, message);
    writeLine(console.screen, "Please hit <Enter> to continue...");
    waitForEnter(console);
}

void writeNumberWidth(Screen& screen, long n, int width) {
    std::string digits = std::to_string(n);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
    writeText(screen, digits);
}

std::optional<std::string> readWholeTextAnswer(Console& console) {
    bool tooLong = false;
    std::string line = readEchoedLine(console, tooLong);
    if (tooLong)
        return std::nullopt;
    return line;
}

char readLetterAnswer(Console& console) {
    std::string line = readEchoedLine(console);
    return line.empty() ? EMPTY_LETTER_ANSWER : line.front();
}

NumberAnswer readNumberAnswer(Console& console) {
    for (;;) {
        ParsedNumber parsed = parseNumberLine(readEchoedLine(console));
        if (!parsed.blank)
            return parsed.value;
    }
}

std::string readTextAnswer(Console& console) { return readEchoedLine(console); }

void waitForEnter(Console& console) { readEchoedLine(console); }

bool inRange(NumberAnswer answer, int low, int high) { return answer && *answer >= low && *answer <= high; }

char askAgainOnFixedRows(Console& console, char answer, std::string_view acceptedLetters,
                         const FixedRowReprompt& reprompt) {
    Screen& screen = console.screen;
    while (acceptedLetters.find(asciiUpper(answer)) == std::string_view::npos) {
        setColour(screen, reprompt.messageColour);
        writeAt(screen, reprompt.column, reprompt.messageRow, reprompt.message);
        writeAt(screen, reprompt.column, reprompt.messageRow + 1, reprompt.paddedArrow);
        moveCursor(screen, reprompt.answerColumn, reprompt.messageRow + 1);
        setColour(screen, VALUE_COLOUR);
        answer = readLetterAnswer(console);
    }
    return answer;
}

char askAgainBelow(Console& console, char answer, std::string_view acceptedLetters, std::string_view message,
                   std::string_view arrow) {
    Screen& screen = console.screen;
    while (acceptedLetters.find(asciiUpper(answer)) == std::string_view::npos) {
        setColour(screen, LABEL_COLOUR);
        writeLine(screen, message);
        writeText(screen, arrow);
        setColour(screen, VALUE_COLOUR);
        answer = readLetterAnswer(console);
    }
    return asciiUpper(answer);
}

std::int16_t askAgainInRange(Console& console, std::string_view text, std::int16_t low, std::int16_t high,
                             NumberAnswer value) {
    for (;;) {
        setColour(console.screen, LABEL_COLOUR);
        if (inRange(value, low, high))
            return *value;
        writeText(console.screen, "Please select again with a ");
        writeText(console.screen, text);
        writeLineEnd(console.screen);
        writeText(console.screen, "---> ");
        setColour(console.screen, VALUE_COLOUR);
        value = readNumberAnswer(console);
    }
}

}  // namespace varnok
