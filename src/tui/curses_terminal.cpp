#include "tui/curses_terminal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <ncurses.h>
#include <term.h>

#include "base/charset.h"
#include "base/cp437.h"
#include "base/failure.h"
#include "tui/help.h"

namespace varnok {

namespace {

constexpr char32_t CTRL_C = 3;
constexpr char32_t CTRL_D = 4;
constexpr char32_t CTRL_H = 8;
constexpr char32_t CTRL_L = 12;
constexpr char32_t CTRL_U = 21;
constexpr char32_t ESC = 27;
// The most bytes typed ahead that the looks for Ctrl-C during one long read keep: well within what
// curses can take back. Ctrl-C behind more keys than that waits for the next answer.
constexpr std::size_t TYPED_AHEAD_MAX = 64;
constexpr char32_t DEL = 127;

// How one cell is drawn: a terminal colour number (-1: the terminal's own), its curses colour pair
// (0: none), and the attributes that stand in for colours the terminal lacks.
struct CellStyle {
    short foreground = -1;
    short pair = 0;
    bool bold = false;
    bool underline = false;
};

// The PC colours the editor draws in, their curses colour pair and their 16-colour terminal number.
struct ColourMapping {
    std::uint8_t colour;
    short pair;
    short terminalNumber;
};
constexpr ColourMapping COLOUR_MAPPINGS[] = {
    {.colour = VALUE_COLOUR, .pair = 1, .terminalNumber = COLOR_RED},
    {.colour = LABEL_COLOUR, .pair = 2, .terminalNumber = 8 + COLOR_BLUE},
    {.colour = FAREWELL_COLOUR, .pair = 3, .terminalNumber = 8 + COLOR_RED},
};

const ColourMapping* mappingOf(std::uint8_t colour) {
    for (const ColourMapping& mapping : COLOUR_MAPPINGS)
        if (mapping.colour == colour)
            return &mapping;
    return nullptr;
}

// Without colours the hotkeys, numbers and echoes of the value colour must still stand out.
CellStyle styleOf(std::uint8_t colour, const TerminalLook& look) {
    const ColourMapping* mapping = mappingOf(colour);
    if (mapping == nullptr)
        return {};
    if (!look.colours)
        return colour == VALUE_COLOUR ? CellStyle{.bold = !look.underline, .underline = look.underline} : CellStyle{};
    if (look.sixteenColours)
        return {.foreground = mapping->terminalNumber, .pair = mapping->pair};
    return {.foreground = static_cast<short>(mapping->terminalNumber % 8),
            .pair = mapping->pair,
            .bold = mapping->terminalNumber >= 8};
}

// A string capability of the terminal, or nullptr when it has none.
const char* capability(const char* name) {
    const char* value = tigetstr(name);
    return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

// A capability as the shell is to get it: the delays curses would keep ("$<2>") are left out.
std::string capabilityText(const char* value) {
    std::string text;
    for (const char* c = value; c != nullptr && *c != '\0'; ++c) {
        if (c[0] == '$' && c[1] == '<')
            if (const char* close = std::strchr(c, '>')) {
                c = close;
                continue;
            }
        text += *c;
    }
    return text;
}

// NO_COLOR set to anything but the empty text asks for no colour at all.
bool coloursRefused() {
    const char* noColour = std::getenv("NO_COLOR");
    return noColour != nullptr && *noColour != '\0';
}

TerminalLook startColours() {
    TerminalLook look;
    look.underline = capability("smul") != nullptr;
    if (coloursRefused() || !has_colors() || start_color() == ERR)
        return look;
    look.colours = true;
    look.sixteenColours = COLORS >= 16;
    // The background stays the terminal's own; a terminal that cannot keep it gets black.
    short background = use_default_colors() == OK ? -1 : COLOR_BLACK;
    for (const ColourMapping& mapping : COLOUR_MAPPINGS)
        init_pair(mapping.pair, styleOf(mapping.colour, look).foreground, background);
    return look;
}

void drawCell(int terminalRow, int column, const Cell& cell, const TerminalLook& look, const Charset& charset) {
    CellStyle style = styleOf(cell.colour, look);
    attr_t attributes = style.bold ? A_BOLD : A_NORMAL;
    // An underlined blank would only draw a stray line.
    if (style.underline && cell.byte != ' ')
        attributes |= A_UNDERLINE;
    // Every byte is drawn as its glyph, so no byte of data ever reaches the terminal as a control.
    wchar_t glyph[2] = {static_cast<wchar_t>(charset.glyphs[cell.byte]), L'\0'};
    cchar_t character;
    setcchar(&character, glyph, attributes, style.pair, nullptr);
    // Writing the bottom-right cell reports an error because the cursor cannot move on; the cell is set.
    mvadd_wch(terminalRow, column - 1, &character);
}

// Draws into the same window every time: curses then sends only the cells that changed.
void drawScreen(const Screen& screen, int firstRow, const TerminalLook& look, const Charset& charset) {
    for (int row = firstRow; row <= SCREEN_ROWS && row - firstRow < LINES; ++row)
        for (int column = 1; column <= SCREEN_COLUMNS; ++column)
            drawCell(row - firstRow, column, cellAt(screen, column, row), look, charset);
}

// The most common window size is 80 x 24: one row short, the editor still works there.
constexpr int FEWEST_ROWS = SCREEN_ROWS - 1;

bool terminalTooSmall() { return LINES < FEWEST_ROWS || COLS < SCREEN_COLUMNS; }

void showTooSmall() {
    erase();
    std::string message = "The terminal is " + std::to_string(COLS) + " x " + std::to_string(LINES) +
                          ". Please make it at least " + std::to_string(SCREEN_COLUMNS) + " x " +
                          std::to_string(FEWEST_ROWS) + ", or press Ctrl-C to leave.";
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
void showEditedLine(const Screen& screen, const EditedLine& line, const TerminalLook& look, const Charset& charset) {
    Screen shown = screen;
    int scrolls = 0;
    for (char byte : line.bytes) {
        if (shown.row == SCREEN_ROWS && shown.column == SCREEN_COLUMNS)
            ++scrolls;
        writeByte(shown, static_cast<unsigned char>(byte));
    }
    int place = (screen.row - 1) * SCREEN_COLUMNS + (screen.column - 1) + static_cast<int>(line.cursor) -
                scrolls * SCREEN_COLUMNS;
    if (place < 0)
        place = 0;
    int cursorRow = place / SCREEN_COLUMNS + 1;
    int firstRow = firstShownRow(shown, cursorRow, LINES);
    drawScreen(shown, firstRow, look, charset);
    move(cursorRow - firstRow, place % SCREEN_COLUMNS);
    refresh();
}

void eraseBeforeCursor(EditedLine& line) {
    if (line.cursor == 0)
        return;
    line.bytes.erase(--line.cursor, 1);
}

void editWithKey(EditedLine& line, int key) {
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

void typeCharacter(EditedLine& line, char32_t character) {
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
    std::optional<unsigned char> byte = unicodeToCp437(character);
    if (!byte || line.bytes.size() >= ANSWER_MAX) {
        beep();
        return;
    }
    line.bytes.insert(line.cursor++, 1, static_cast<char>(*byte));
}

// The escape sequence that switches the shell's text to a cell's look, from the terminal's description.
std::string shellSequence(const CellStyle& style) {
    std::string sequence = capabilityText(capability("sgr0"));
    const char* foreground = capability("setaf");
    if (style.foreground >= 0 && foreground != nullptr)
        sequence += capabilityText(tiparm(foreground, static_cast<int>(style.foreground)));
    if (style.bold)
        sequence += capabilityText(capability("bold"));
    if (style.underline)
        sequence += capabilityText(capability("smul"));
    return sequence;
}

// The screen's non-empty rows as the shell is to keep them: glyphs in their colours.
std::string screenForShell(const Screen& screen, const TerminalLook& look, const Charset& charset) {
    std::string text;
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        std::string bytes = rowText(screen, row);
        if (bytes.empty())
            continue;
        std::uint8_t current = BLANK_COLOUR;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            std::uint8_t colour = cellAt(screen, static_cast<int>(i) + 1, row).colour;
            if (bytes[i] != ' ' && colour != current) {
                text += shellSequence(styleOf(colour, look));
                current = colour;
            }
            text += charset.spelt[static_cast<unsigned char>(bytes[i])];
        }
        text += shellSequence({}) + "\n";
    }
    return text;
}

// The signal of a termination request, 0 while there is none. A signal handler can only leave
// word in such a flag; the read of the next key acts on it.
volatile std::sig_atomic_t endRequest = 0;

void noteEndRequest(int signalNumber) { endRequest = signalNumber; }

// Every signal whose default action ends the program, but for those that report a fault of the
// program itself (SIGSEGV and its kind), SIGPIPE (ignored: the write fails instead) and SIGKILL.
std::vector<int> endSignals() {
    std::vector<int> signalNumbers = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT,   SIGALRM, SIGUSR1, SIGUSR2,
                                      SIGPOLL, SIGPROF, SIGVTALRM, SIGSTKFLT, SIGPWR,  SIGXCPU};
    for (int realTime = SIGRTMIN; realTime <= SIGRTMAX; ++realTime)
        signalNumbers.push_back(realTime);
    return signalNumbers;
}

sigset_t signalSet(const std::vector<int>& signalNumbers) {
    sigset_t set;
    sigemptyset(&set);
    for (int signalNumber : signalNumbers)
        sigaddset(&set, signalNumber);
    return set;
}

// Termination requests are noted rather than obeyed at once, so that a save being written is
// finished and the terminal is given back through the normal way out. Set before curses starts,
// which then leaves these signals alone.
void noteEndRequests() {
    struct sigaction action {};
    action.sa_handler = noteEndRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a wait for a key is cut short
    for (int signalNumber : endSignals())
        sigaction(signalNumber, &action, nullptr);
}

void obeyEndRequests() {
    for (int signalNumber : endSignals())
        std::signal(signalNumber, SIG_DFL);
}

// A hang-up ends the program as lost input does; SIGINT as Ctrl-C; every other signal as Ctrl-C
// too, and restore() passes it on once the terminal is given back.
[[noreturn]] void endForRequest(int signalNumber) {
    if (signalNumber == SIGHUP)
        failIo(READ_PAST_END, "the terminal hung up");
    throw Interrupted{};
}

// Holds the termination signals back while a key is read: one that comes after endRequest was
// looked at stays pending until the wait for input, which lets it through and is cut short by it.
struct EndSignalsHeld {
    sigset_t before{};
    EndSignalsHeld() {
        sigset_t held = signalSet(endSignals());
        pthread_sigmask(SIG_BLOCK, &held, &before);
    }
    ~EndSignalsHeld() { pthread_sigmask(SIG_SETMASK, &before, nullptr); }
    EndSignalsHeld(const EndSignalsHeld&) = delete;
    EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;
};

// Reads one key: a byte as typed, or a curses key code (KEY_MIN and above) for a key curses
// recognised. Characters are made of the bytes by the decoder, never by curses, which would wait
// for the rest of a character that never comes. A termination request or lost input ends the read.
int readKey() {
    EndSignalsHeld held;
    for (;;) {
        if (endRequest != 0)
            endForRequest(endRequest);
        // Keys curses has already taken in come first, without waiting.
        nodelay(stdscr, TRUE);
        int key = getch();
        if (key != ERR)
            return key;
        pollfd input{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
        if (ppoll(&input, 1, nullptr, &held.before) < 0) {
            if (errno == EINTR)
                continue;  // a termination request, or a resize curses turns into a key
            failWithErrno("wait for", "the keyboard");
        }
        nodelay(stdscr, FALSE);
        key = getch();
        // Input was announced: a blocking read that returns nothing means it is gone for good.
        if (key == ERR)
            failIo(READ_PAST_END, "keyboard input ended");
        return key;
    }
}

#if defined(__SANITIZE_ADDRESS__)
// The leak check at exit stops the program with SIGSTOP while it looks. The SIGCONT the kernel
// sends a session leader whose terminal is closed would cancel that stop, and the check would then
// wait for it for ever at full speed. The terminal, given back by now, is let go, so that its
// closing sends nothing more.
void releaseTerminalBeforeLeakCheck() {
    if (::getsid(0) == ::getpid())
        ::ioctl(STDIN_FILENO, TIOCNOTTY);
}
#endif

// Whether the terminal type is known and can move the cursor to any cell; line mode serves others.
bool terminalPlacesCursor() {
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK)
        return false;
    bool places = capability("cup") != nullptr;
    del_curterm(cur_term);
    return places;
}

} // namespace

int firstShownRow(const Screen& shown, int cursorRow, int terminalRows) {
    if (terminalRows >= SCREEN_ROWS)
        return 1;
    auto canLeaveOut = [&](int row) {
        return row != cursorRow && row != shown.row && rowText(shown, row).empty();
    };
    if (canLeaveOut(SCREEN_ROWS))
        return 1;
    if (canLeaveOut(1))
        return 2;
    return cursorRow == SCREEN_ROWS || (shown.row == SCREEN_ROWS && cursorRow != 1) ? 2 : 1;
}

std::unique_ptr<CursesTerminal> openCursesTerminal(const Charset& charset) {
    if (!terminalPlacesCursor())
        return nullptr;
    noteEndRequests();
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
        obeyEndRequests();
        return nullptr;
    }
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    // All eight bits of every typed byte reach the decoder.
    meta(stdscr, TRUE);
    set_escdelay(100);
    TerminalLook look = startColours();
    return std::make_unique<CursesTerminal>(screen, look, charset);
}

CursesTerminal::CursesTerminal(SCREEN* screen, TerminalLook terminalLook, const Charset& terminalCharset)
    : cursesScreen(screen), look(terminalLook), charset(terminalCharset) {}

CursesTerminal::~CursesTerminal() { restore(); }

std::string CursesTerminal::readLine(const Screen& screen, const HelpPage& help) {
    return *readLineLeftBy(screen, help, false);
}

std::optional<std::string> CursesTerminal::readLeavableLine(const Screen& screen, const HelpPage& help) {
    return readLineLeftBy(screen, help, true);
}

void CursesTerminal::showHelpUntilKey(const HelpPage& help) {
    const Screen page = drawHelpPage(help);
    // A character of several bytes closes the help as one key: its later bytes are no keys of their own.
    InputDecoder decoder{charset, {}};
    for (;;) {
        if (terminalTooSmall())
            showTooSmall();
        else
            showEditedLine(page, EditedLine{}, look, charset);
        const int key = readKey();
        if (key == KEY_RESIZE) {
            clearok(curscr, TRUE);
            continue;
        }
        if (key >= KEY_MIN)
            return;
        const DecodedByte decoded = decodeByte(decoder, static_cast<unsigned char>(key));
        if (decoded.character == CTRL_C)
            throw Interrupted{};
        if (decoded.character || decoded.refused)
            return;
    }
}

std::optional<std::string> CursesTerminal::readLineLeftBy(const Screen& screen, const HelpPage& help,
                                                          bool escapeLeaves) {
    handBackTypedAhead();
    EditedLine line;
    InputDecoder decoder{charset, {}};
    for (;;) {
        if (terminalTooSmall())
            showTooSmall();
        else
            showEditedLine(screen, line, look, charset);
        int key = readKey();
        if (key == KEY_RESIZE) {
            clearok(curscr, TRUE);
            continue;
        }
        if (key >= KEY_MIN) {
            // A function key ends a character left unfinished: its bytes will not come now.
            if (dropUnfinished(decoder))
                beep();
            if (terminalTooSmall())
                continue;
            if (key == KEY_ENTER)
                return line.bytes;
            if (key == KEY_F(1)) {
                showHelpUntilKey(help);
                continue;
            }
            editWithKey(line, key);
            continue;
        }
        // Bytes the terminal's character set cannot make a character of are refused as they come,
        // so a wrong byte never holds back the keys after it.
        DecodedByte decoded = decodeByte(decoder, static_cast<unsigned char>(key));
        if (decoded.droppedSequence)
            beep();
        if (decoded.refused)
            beep();
        if (!decoded.character)
            continue;
        const char32_t character = *decoded.character;
        if (character == CTRL_C)
            throw Interrupted{};
        if (character == CTRL_L) {
            // Something else wrote over the screen: the next refresh sends every cell again.
            clearok(curscr, TRUE);
            continue;
        }
        if (terminalTooSmall())
            continue;
        if (character == '\r' || character == '\n')
            return line.bytes;
        if (character == ESC && escapeLeaves)
            return std::nullopt;
        if (character == CTRL_D) {
            if (line.bytes.empty())
                failIo(READ_PAST_END, "keyboard input ended");
            continue;
        }
        typeCharacter(line, character);
    }
}

void CursesTerminal::handBackTypedAhead() {
    // Curses hands back the key taken back last first.
    for (auto byte = typedAhead.rbegin(); byte != typedAhead.rend(); ++byte)
        ungetch(static_cast<unsigned char>(*byte));
    typedAhead.clear();
}

void CursesTerminal::checkInterrupt() {
    if (endRequest != 0)
        endForRequest(endRequest);
    pollfd input{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
    if (::poll(&input, 1, 0) <= 0 || (input.revents & POLLIN) == 0)
        return;
    // Ctrl-C is a byte among the keys typed ahead: they are taken as bytes and kept, to be handed
    // back to curses when the next answer is read.
    std::array<unsigned char, TYPED_AHEAD_MAX> typed{};
    const std::size_t room = TYPED_AHEAD_MAX - std::min(TYPED_AHEAD_MAX, typedAhead.size());
    const ssize_t got = room == 0 ? 0 : ::read(STDIN_FILENO, typed.data(), room);
    if (got <= 0)
        return;
    const auto end = typed.begin() + got;
    if (std::find(typed.begin(), end, CTRL_C) != end)
        throw Interrupted{};
    typedAhead.append(typed.begin(), end);
}

void CursesTerminal::showFinal(const Screen& screen) {
    finalScreen = screen;
    if (terminalTooSmall())
        return;
    showEditedLine(screen, EditedLine{}, look, charset);
}

std::string CursesTerminal::inTerminalCharset(std::string_view cp437) const { return cp437ToCharset(charset, cp437); }

void CursesTerminal::restore() {
    if (!active)
        return;
    active = false;
    // Curses' own handlers for these draw on, or end, the screen that is going away: from here on
    // they wait until the program has ended.
    sigset_t held = signalSet({SIGINT, SIGTSTP, SIGWINCH});
    pthread_sigmask(SIG_BLOCK, &held, nullptr);
    endwin();
    if (finalScreen) {
        std::string text = screenForShell(*finalScreen, look, charset);
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    std::fflush(stdout);
    delscreen(cursesScreen);
    // Only the hang-up and Ctrl-C have an ending of their own; any other signal ends the
    // program now as it would have, so its parent learns what stopped it.
    if (const int signalNumber = endRequest; signalNumber != 0 && signalNumber != SIGHUP && signalNumber != SIGINT) {
        std::signal(signalNumber, SIG_DFL);
        sigset_t ending = signalSet({signalNumber});
        pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
        std::raise(signalNumber);
    }
#if defined(__SANITIZE_ADDRESS__)
    releaseTerminalBeforeLeakCheck();
#endif
}

} // namespace varnok
