/*
 * Runs a program as the child of a pseudo-terminal and keeps libvterm's picture of what it draws.
 * Nothing is read in the background: what the program sends reaches the emulator when pump runs,
 * as it does inside the waits, settle and waitForExit, and the emulator's callbacks then update
 * the session's flags. The text, colour and cursor readers look at the picture as it stands, so a
 * test waits first and reads afterwards. The child's status is collected once, by childEnded or
 * else by the destructor.
 */
#include "e2e/pty_session.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <vterm.h>

#include "base/cp437.h"

using namespace varnok;

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// libvterm calls this while it is fed bytes; user is the session registered along with the
// callbacks. waitForTerminalBack depends on the flag set here.
int onTermProp(VTermProp property, VTermValue* value, void* user) {
    if (property == VTERM_PROP_ALTSCREEN)
        static_cast<PtySession*>(user)->alternateScreen = value->boolean != 0;
    if (property == VTERM_PROP_CURSORVISIBLE)
        static_cast<PtySession*>(user)->cursorVisible = value->boolean != 0;
    return 1;
}

int onBell(void* user) {
    ++static_cast<PtySession*>(user)->bellCount;
    return 1;
}

// Filled by position, so the order must stay that of libvterm's struct. libvterm keeps a pointer
// to the table, which therefore has to outlive the sessions.
const VTermScreenCallbacks SCREEN_CALLBACKS = {
    nullptr, nullptr, nullptr, onTermProp, onBell, nullptr, nullptr, nullptr,
};

// Whether the entry NAME=value of the environment sets a name that one of entries sets.
bool setByOneOf(std::string_view entry, const std::vector<std::string>& entries) {
    // The name keeps its '=', so HOME= does not match an entry that sets HOMEPATH=.
    const std::string_view name = entry.substr(0, entry.find('=') + 1);
    for (const std::string& other : entries)
        if (std::string_view(other).starts_with(name))
            return true;
    return false;
}

// The parent's environment with the terminal type set, anything that would override the
// pseudo-terminal's size or the UTF-8 locale taken out, and the options' own entries in place of
// the parent's; built before fork.
std::vector<std::string> childEnvironment(const PtyOptions& options) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view text(*entry);
        // TERMINFO is matched without '=', which takes out TERMINFO_DIRS as well.
        if (!text.starts_with("TERM=") && !text.starts_with("LINES=") && !text.starts_with("COLUMNS=") &&
            !text.starts_with("LC_ALL=") && !text.starts_with("TERMINFO") && !text.starts_with("NO_COLOR=") &&
            !setByOneOf(text, options.environment))
            environment.emplace_back(text);
    }
    environment.push_back("TERM=" + options.terminalType);
    environment.push_back("LC_ALL=" + options.locale);
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());
    return environment;
}

// waitpid is called without WUNTRACED, so a status that is no exit means death by a signal:
// SIGKILL, number 9, gives 137.
int statusOf(int waitStatus) {
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    return 128 + WTERMSIG(waitStatus);
}

}  // namespace

PtySession::PtySession(const std::filesystem::path& folder, const PtyOptions& options) {
    // The pointer arrays below point into these strings, so each list of strings must be complete
    // before its pointers are taken. All of it is built before the fork, which leaves the child
    // only chdir, execve and _exit to call.
    std::vector<std::string> environment = childEnvironment(options);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = options.binary;
    std::string directory = folder.string();
    std::vector<std::string> words = options.arguments;
    std::vector<char*> argv{program.data()};
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    // The size goes in with the fork, so the program finds the right window from its first query
    // on.
    pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0)
        throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
    // The child leaves through _exit, so it never runs the test process's exit handlers or flushes
    // its copied buffers. Status 126 means the folder could not be entered, 127 that the program
    // could not be started; waitForExit returns them like any other status.
    if (pid == 0) {
        if (::chdir(directory.c_str()) != 0)
            ::_exit(126);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }

    vterm = vterm_new(options.rows, options.columns);
    vterm_set_utf8(vterm, 1);
    vtermScreen = vterm_obtain_screen(vterm);
    // Without the second buffer libvterm's screen layer turns down a switch to the alternate
    // screen, and alternateScreen would stay false.
    vterm_screen_enable_altscreen(vtermScreen, 1);
    vterm_screen_set_callbacks(vtermScreen, &SCREEN_CALLBACKS, this);
    vterm_screen_reset(vtermScreen, 1);
}

PtySession::~PtySession() {
    // Once the status has been collected the pid may belong to another process, so it must not be
    // signalled. SIGKILL cannot be caught, so the blocking waitpid gets its answer.
    if (!exitStatus && pid > 0) {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    if (master >= 0)
        ::close(master);
    if (vterm != nullptr)
        vterm_free(vterm);
}

// The terminal may take only part of the bytes, so the rest is offered again. After hangUp the
// keys are dropped without an error.
void PtySession::send(std::string_view keys) {
    while (!keys.empty() && master >= 0) {
        ssize_t written = ::write(master, keys.data(), keys.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error(std::string("write to the terminal: ") + std::strerror(errno));
        }
        keys.remove_prefix(static_cast<std::size_t>(written));
    }
}

bool PtySession::outputReadable() const { return master >= 0 && !outputEnded; }

bool PtySession::pump(std::chrono::milliseconds wait) {
    if (!outputReadable()) {
        // Callers loop on pump, so the sleep keeps them from spinning when there is nothing to
        // poll.
        std::this_thread::sleep_for(wait);
        return false;
    }
    pollfd ready{master, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(wait.count())) <= 0)
        return false;
    // One call reads at most 4096 bytes and may stop inside an escape sequence or a character;
    // libvterm keeps its parsing state for the next call.
    char buffer[4096];
    ssize_t count = ::read(master, buffer, sizeof buffer);
    if (count <= 0) {
        // Linux reports EIO once the program and everything it started have closed the terminal.
        if (count == 0 || errno != EINTR)
            outputEnded = true;
        return false;
    }
    received += static_cast<std::size_t>(count);
    outputBytes.append(buffer, static_cast<std::size_t>(count));
    vterm_input_write(vterm, buffer, static_cast<std::size_t>(count));
    // Answers the emulator has for the program (replies to queries) go back as keyboard input.
    char reply[256];
    while (std::size_t length = vterm_output_read(vterm, reply, sizeof reply))
        send(std::string_view(reply, length));
    return true;
}

// The condition is tested before the clock, so it gets one more look after the last pump, and a
// zero timeout still tests it once.
bool PtySession::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (Clock::now() >= deadline)
            return false;
        pump(std::chrono::milliseconds{20});
    }
}

bool PtySession::waitForText(std::string_view text, std::chrono::milliseconds timeout) {
    return waitUntil([&] { return rowHolding(text) != 0; }, timeout);
}

bool PtySession::waitForTerminalBack(std::chrono::milliseconds timeout) {
    return waitUntil([&] { return !alternateScreen; }, timeout);
}

// Rows are searched one by one without their trailing blanks, so text that wraps onto the next row
// is not found.
int PtySession::rowHolding(std::string_view text) const {
    int rows = 0;
    int columns = 0;
    vterm_get_size(vterm, &rows, &columns);
    for (int row = 1; row <= rows; ++row)
        if (rowText(row).find(text) != std::string::npos)
            return row;
    return 0;
}

// Every chunk that arrives starts the quiet time anew.
void PtySession::settle(std::chrono::milliseconds quiet) {
    while (pump(quiet)) {
    }
}

std::string PtySession::textAt(int column, int row, int length) const {
    std::string text;
    for (int c = column; c < column + length; ++c) {
        VTermScreenCell cell{};
        // libvterm counts from 0 and takes the row first: column 1 on row 7 is its row 6, column
        // 0.
        vterm_screen_get_cell(vtermScreen, VTermPos{row - 1, c - 1}, &cell);
        text += cell.chars[0] == 0 ? std::string(" ") : encodeUtf8(cell.chars[0]);
    }
    return text;
}

std::string PtySession::rowText(int row) const {
    int rows = 0;
    int columns = 0;
    vterm_get_size(vterm, &rows, &columns);
    std::string text = textAt(1, row, columns);
    // On a blank row the search gives npos, and npos + 1 is 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool PtySession::underlinedAt(int column, int row) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(vtermScreen, VTermPos{row - 1, column - 1}, &cell);
    return cell.attrs.underline != 0;
}

CellColour PtySession::colourAt(int column, int row) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(vtermScreen, VTermPos{row - 1, column - 1}, &cell);
    CellColour colour;
    colour.bold = cell.attrs.bold != 0;
    // Asked first because libvterm marks a default colour in addition to its type; later it would
    // pass for an index or a direct colour.
    if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg))
        colour.index = DEFAULT_COLOUR;
    else if (VTERM_COLOR_IS_INDEXED(&cell.fg))
        colour.index = cell.fg.indexed.idx;
    else
        colour.index = RGB_COLOUR;
    return colour;
}

std::string PtySession::screenText() const {
    int rows = 0;
    int columns = 0;
    vterm_get_size(vterm, &rows, &columns);
    std::string text = "\n";
    for (int row = 1; row <= rows; ++row)
        text += std::to_string(row) + "|" + rowText(row) + "\n";
    return text;
}

int PtySession::cursorColumn() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm), &position);
    return position.col + 1;
}

int PtySession::cursorRow() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm), &position);
    return position.row + 1;
}

void PtySession::resize(int columns, int rows) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    // The emulator changes first, so that what the program draws in answer to the signal lands on
    // a screen of the new size.
    vterm_set_size(vterm, rows, columns);
    ::ioctl(master, TIOCSWINSZ, &size);
}

void PtySession::hangUp() {
    if (master >= 0)
        ::close(master);
    // With -1, send, pump and the destructor all take the terminal as closed, and the descriptor
    // is not closed twice.
    master = -1;
}

void PtySession::signal(int signalNumber) { ::kill(pid, signalNumber); }

// These bytes bypass the program, so neither output nor bytesReceived includes them.
void PtySession::scribble(std::string_view bytes) { vterm_input_write(vterm, bytes.data(), bytes.size()); }

bool PtySession::terminalInLineMode() const {
    // On Linux the master reports the settings of the terminal the program has.
    termios settings{};
    if (::tcgetattr(master, &settings) != 0)
        return false;
    constexpr tcflag_t LINE_MODE = ICANON | ECHO | ISIG;
    return (settings.c_lflag & LINE_MODE) == LINE_MODE;
}

bool PtySession::childEnded() {
    if (exitStatus)
        return true;
    int status = 0;
    // 0 means still running; a child can be collected only once, which is why the status is kept.
    if (::waitpid(pid, &status, WNOHANG) != pid)
        return false;
    exitStatus = statusOf(status);
    return true;
}

// Output is pumped while waiting, because a program blocked on a full terminal could never end. On
// timeout the child is left running, and a later call can wait again.
std::optional<int> PtySession::waitForExit(std::chrono::milliseconds timeout) {
    Clock::time_point deadline = Clock::now() + timeout;
    while (!childEnded()) {
        if (Clock::now() >= deadline)
            return std::nullopt;
        // With the terminal closed there is nothing to read, only the program's end to notice.
        pump(outputReadable() ? std::chrono::milliseconds{20} : std::chrono::milliseconds{2});
    }
    // What the program wrote last is still waiting in the terminal; a closed terminal holds nothing,
    // and pump would only sleep.
    while (outputReadable() && pump(std::chrono::milliseconds{100})) {
    }
    return exitStatus;
}
