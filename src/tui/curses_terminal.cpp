#include "tui/curses_terminal.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ncurses.h>
#include <poll.h>
#include <unistd.h>

#include "base/failure.h"
#include "tui/curses_drawing.h"
#include "tui/curses_keys.h"
#include "tui/help.h"
#include "tui/line_editor.h"
#include "tui/shell_screen.h"
#include "tui/terminal_capabilities.h"
#include "tui/terminal_signals.h"

namespace varnok {

namespace {

// The most bytes typed ahead that the looks for Ctrl-C during one long read keep: well within what
// curses can take back. Ctrl-C behind more keys than that waits for the next answer.
constexpr std::size_t TYPED_AHEAD_MAX = 64;

// While the window is too small to show the screen, a key can only draw it again or interrupt.
bool actsInTooSmallWindow(EditOutcome outcome) {
    return outcome == EditOutcome::redraw || outcome == EditOutcome::interrupted;
}

}  // namespace

std::unique_ptr<CursesTerminal> openCursesTerminal(const Charset& charset, bool noColour) {
    if (!cursorPlacingRefusal().empty())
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
    TerminalLook look = startColours(noColour);
    return std::make_unique<CursesTerminal>(screen, look, charset);
}

std::string fullScreenRefusal() {
    // Asked only once the full screen has failed: a terminal it can place the cursor on had curses
    // refuse it all the same.
    std::string why = cursorPlacingRefusal();
    return why.empty() ? "curses could not start on the terminal" : why;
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
    HeldBell bell;
    for (;;) {
        showAnswerScreen(page, EditedLine{}, look, charset);
        const int key = readKey(bell);
        if (isResize(key)) {
            redrawAll();
            continue;
        }
        if (isNamedKey(key))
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
    // A paste of characters no answer takes rings once, not once a character.
    HeldBell bell;
    for (;;) {
        showAnswerScreen(screen, line, look, charset);
        const std::optional<Key> key = keyOfInput(readKey(bell), decoder, bell);
        if (!key)
            continue;
        const LineEdit edit = editLine(line, *key, escapeLeaves);
        if (terminalTooSmall() && !actsInTooSmallWindow(edit.outcome))
            continue;
        line = edit.line;
        if (edit.outcome == EditOutcome::refused)
            holdBell(bell);
        else
            ringHeldBell(bell);
        switch (edit.outcome) {
        case EditOutcome::editing:
        case EditOutcome::refused: break;
        case EditOutcome::redraw: redrawAll(); break;
        case EditOutcome::help: showHelpUntilKey(help); break;
        case EditOutcome::entered: return line.bytes;
        case EditOutcome::left: return std::nullopt;
        case EditOutcome::interrupted: throw Interrupted{};
        case EditOutcome::inputEnded: failIo(READ_PAST_END, "keyboard input ended");
        }
    }
}

void CursesTerminal::handBackTypedAhead() {
    // Curses hands back the key taken back last first.
    for (auto byte = typedAhead.rbegin(); byte != typedAhead.rend(); ++byte)
        ungetch(static_cast<unsigned char>(*byte));
    typedAhead.clear();
}

void CursesTerminal::checkInterrupt() {
    actOnEndRequest();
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

void CursesTerminal::restore(const std::function<void()>& tellShell) {
    if (!active)
        return;
    active = false;
    holdCursesSignals();
    // A terminal without a second screen keeps what curses drew: the final screen, printed for the
    // shell below, would then stand on it twice.
    if (finalScreen && capability("smcup") == nullptr) {
        erase();
        refresh();
    }
    endwin();
    if (finalScreen) {
        std::string text = screenForShell(*finalScreen, look, charset);
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    std::fflush(stdout);
    delscreen(cursesScreen);
    if (tellShell)
        tellShell();
    passOnEndRequest();
    releaseTerminalBeforeLeakCheck();
}

}  // namespace varnok
