#include "tui/curses_terminal.h"

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <langinfo.h>
#include <ncurses.h>
#include <term.h>

#include "base/cp437.h"
#include "base/failure.h"

namespace varnok {

namespace {

constexpr wint_t CTRL_C = 3;
constexpr wint_t CTRL_D = 4;
constexpr wint_t CTRL_H = 8;
constexpr wint_t CTRL_U = 21;
constexpr wint_t DEL = 127;

// A screen colour as the terminal draws it: a terminal colour number (-1: the terminal's own) and
// whether bold stands in for the bright half on terminals of 8 colours.
struct TerminalColour {
    short foreground = -1;
    bool bold = false;
};

// The PC colours the editor draws in, their curses colour pair and their 16-colour terminal number.
struct ColourMapping {
    std::uint8_t colour;
    short pair;
    short terminalNumber;
};
constexpr ColourMapping COLOUR_MAPPINGS[] = {
    {VALUE_COLOUR, 1, COLOR_RED},
    {LABEL_COLOUR, 2, 8 + COLOR_BLUE},
    {FAREWELL_COLOUR, 3, 8 + COLOR_RED},
};

const ColourMapping* mappingOf(std::uint8_t colour) {
    for (const ColourMapping& mapping : COLOUR_MAPPINGS)
        if (mapping.colour == colour)
            return &mapping;
    return nullptr;
}

TerminalColour terminalColour(std::uint8_t colour) {
    const ColourMapping* mapping = mappingOf(colour);
    if (mapping == nullptr || !has_colors())
        return {};
    if (COLORS >= 16)
        return {mapping->terminalNumber, false};
    return {static_cast<short>(mapping->terminalNumber % 8), mapping->terminalNumber >= 8};
}

void startColours() {
    if (!has_colors() || start_color() == ERR)
        return;
    // The background stays the terminal's own; a terminal that cannot keep it gets black.
    short background = use_default_colors() == OK ? -1 : COLOR_BLACK;
    for (const ColourMapping& mapping : COLOUR_MAPPINGS)
        init_pair(mapping.pair, terminalColour(mapping.colour).foreground, background);
}

// Wide characters only come out right in a UTF-8 locale; a terminal set to none gets C.UTF-8.
void useUtf8Characters() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

void drawCell(int column, int row, const Cell& cell) {
    const ColourMapping* mapping = has_colors() ? mappingOf(cell.colour) : nullptr;
    attr_t attributes = mapping != nullptr && terminalColour(cell.colour).bold ? A_BOLD : A_NORMAL;
    short pair = mapping != nullptr ? mapping->pair : 0;
    // Every byte is drawn as its glyph, so no byte of data ever reaches the terminal as a control.
    wchar_t glyph[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.byte)), L'\0'};
    cchar_t character;
    setcchar(&character, glyph, attributes, pair, nullptr);
    // Writing the bottom-right cell reports an error because the cursor cannot move on; the cell is set.
    mvadd_wch(row - 1, column - 1, &character);
}

// Draws into the same window every time: curses then sends only the cells that changed.
void drawScreen(const Screen& screen) {
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        for (int column = 1; column <= SCREEN_COLUMNS; ++column)
            drawCell(column, row, cellAt(screen, column, row));
}

bool terminalTooSmall() { return LINES < SCREEN_ROWS || COLS < SCREEN_COLUMNS; }

void showTooSmall() {
    erase();
    std::string message = "The terminal is " + std::to_string(COLS) + " x " + std::to_string(LINES) +
                          ". Please make it at least " + std::to_string(SCREEN_COLUMNS) + " x " +
                          std::to_string(SCREEN_ROWS) + ".";
    mvaddstr(0, 0, message.c_str());
    refresh();
}

// The answer being typed: code page 437 bytes and the place of the cursor among them.
struct EditedLine {
    std::string bytes;
    std::size_t cursor = 0;
};

// Shows the screen with the line echoed at its cursor in its colour, wrapped and scrolled as the
// screen itself will take it, and puts the terminal's cursor where the next character goes.
void showEditedLine(const Screen& screen, const EditedLine& line) {
    Screen shown = screen;
    int scrolls = 0;
    for (char byte : line.bytes) {
        if (shown.row == SCREEN_ROWS && shown.column == SCREEN_COLUMNS)
            ++scrolls;
        writeByte(shown, static_cast<unsigned char>(byte));
    }
    drawScreen(shown);
    int place = (screen.row - 1) * SCREEN_COLUMNS + (screen.column - 1) + static_cast<int>(line.cursor) -
                scrolls * SCREEN_COLUMNS;
    if (place < 0)
        place = 0;
    move(place / SCREEN_COLUMNS, place % SCREEN_COLUMNS);
    refresh();
}

void eraseBeforeCursor(EditedLine& line) {
    if (line.cursor == 0)
        return;
    line.bytes.erase(--line.cursor, 1);
}

void editWithKey(EditedLine& line, wint_t key) {
    switch (key) {
    case KEY_BACKSPACE: eraseBeforeCursor(line); break;
    case KEY_DC:
        if (line.cursor < line.bytes.size())
            line.bytes.erase(line.cursor, 1);
        break;
    case KEY_LEFT:
        if (line.cursor > 0)
            --line.cursor;
        break;
    case KEY_RIGHT:
        if (line.cursor < line.bytes.size())
            ++line.cursor;
        break;
    case KEY_HOME: line.cursor = 0; break;
    case KEY_END: line.cursor = line.bytes.size(); break;
    default: break;
    }
}

void typeCharacter(EditedLine& line, wint_t character) {
    if (character == CTRL_H || character == DEL) {
        eraseBeforeCursor(line);
        return;
    }
    if (character == CTRL_U) {
        line.bytes.erase(0, line.cursor);
        line.cursor = 0;
        return;
    }
    if (character < 0x20)
        return;
    std::optional<unsigned char> byte = unicodeToCp437(static_cast<char32_t>(character));
    if (!byte || line.bytes.size() >= ANSWER_MAX) {
        beep();
        return;
    }
    line.bytes.insert(line.cursor++, 1, static_cast<char>(*byte));
}

// The escape sequence that switches the shell's text to a colour, from the terminal's description.
std::string colourSequence(std::uint8_t colour) {
    std::string sequence;
    const char* reset = tigetstr("sgr0");
    if (reset != nullptr && reset != reinterpret_cast<const char*>(-1))
        sequence += reset;
    TerminalColour shown = terminalColour(colour);
    const char* foreground = tigetstr("setaf");
    if (shown.foreground >= 0 && foreground != nullptr && foreground != reinterpret_cast<const char*>(-1))
        if (const char* set = tiparm(foreground, static_cast<int>(shown.foreground)))
            sequence += set;
    const char* bold = tigetstr("bold");
    if (shown.bold && bold != nullptr && bold != reinterpret_cast<const char*>(-1))
        sequence += bold;
    return sequence;
}

// The screen's non-empty rows as the shell is to keep them: UTF-8 glyphs in their colours.
std::string screenForShell(const Screen& screen) {
    std::string text;
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        std::string bytes = rowText(screen, row);
        if (bytes.empty())
            continue;
        std::uint8_t current = BLANK_COLOUR;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            std::uint8_t colour = cellAt(screen, static_cast<int>(i) + 1, row).colour;
            if (bytes[i] != ' ' && colour != current) {
                text += colourSequence(colour);
                current = colour;
            }
            text += encodeUtf8(cp437ToUnicode(static_cast<unsigned char>(bytes[i])));
        }
        text += colourSequence(BLANK_COLOUR) + "\n";
    }
    return text;
}

} // namespace

std::unique_ptr<CursesTerminal> openCursesTerminal() {
    useUtf8Characters();
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr)
        return nullptr;
    // A hang-up must end the program through its read failure, with the terminal restored.
    std::signal(SIGHUP, SIG_IGN);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(100);
    startColours();
    return std::make_unique<CursesTerminal>(screen);
}

CursesTerminal::CursesTerminal(SCREEN* screen) : cursesScreen(screen) {}

CursesTerminal::~CursesTerminal() { restore(); }

std::string CursesTerminal::readLine(const Screen& screen) {
    EditedLine line;
    for (;;) {
        if (terminalTooSmall())
            showTooSmall();
        else
            showEditedLine(screen, line);
        wint_t key = 0;
        int kind = get_wch(&key);
        // A blocking read that returns nothing means the input is gone for good.
        if (kind == ERR)
            failIo(READ_PAST_END, "keyboard input ended");
        if (kind == KEY_CODE_YES && key == KEY_RESIZE) {
            clearok(curscr, TRUE);
            continue;
        }
        if (kind != KEY_CODE_YES && key == CTRL_C)
            throw Interrupted{};
        if (terminalTooSmall())
            continue;
        if (kind == KEY_CODE_YES) {
            if (key == KEY_ENTER)
                return line.bytes;
            editWithKey(line, key);
        } else if (key == '\r' || key == '\n') {
            return line.bytes;
        } else if (key == CTRL_D) {
            if (line.bytes.empty())
                failIo(READ_PAST_END, "keyboard input ended");
        } else {
            typeCharacter(line, key);
        }
    }
}

void CursesTerminal::showFinal(const Screen& screen) {
    finalScreen = screen;
    if (terminalTooSmall())
        return;
    drawScreen(screen);
    move(screen.row - 1, screen.column - 1);
    refresh();
}

void CursesTerminal::restore() {
    if (!active)
        return;
    active = false;
    endwin();
    if (finalScreen) {
        std::string text = screenForShell(*finalScreen);
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    std::fflush(stdout);
    delscreen(cursesScreen);
}

} // namespace varnok
