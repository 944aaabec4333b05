#pragma once
// Runs the real varnok-roster binary in a pseudo-terminal and reads what it shows through libvterm.
//
// Typical use:
//   PtySession session(folder.dir);                 // 80 x 25, TERM=xterm-256color, cwd = folder
//   ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
//   EXPECT_EQ(session.colourAt(1, 7).index, 1);      // the red hotkey A
//   session.send("q\r");                            // Enter is "\r"; keys are sent as the terminal sends them
//   EXPECT_EQ(session.waitForExit(), 0);
// Every wait has a timeout, so a program that hangs fails the test instead of blocking it; the
// destructor kills a program still running. A wait ends as soon as what it waits for holds, so
// the default is generous: on a busy machine the sanitizer build's leak check alone has held a
// program's end back by over ten seconds.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

// Keys as this terminal type sends them with the keypad switched on.
namespace keys {
inline constexpr const char* ENTER = "\r";
inline constexpr const char* BACKSPACE = "\x7f";
inline constexpr const char* DELETE = "\x1b[3~";
inline constexpr const char* LEFT = "\x1bOD";
inline constexpr const char* RIGHT = "\x1bOC";
inline constexpr const char* HOME = "\x1bOH";
inline constexpr const char* END = "\x1bOF";
inline constexpr const char* CTRL_C = "\x03";
inline constexpr const char* CTRL_D = "\x04";
inline constexpr const char* CTRL_L = "\x0c";
inline constexpr const char* CTRL_U = "\x15";
inline constexpr const char* CTRL_Z = "\x1a";
inline constexpr const char* F1 = "\x1bOP";
}  // namespace keys

// The foreground of one cell: a palette index, DEFAULT_COLOUR for the terminal's own colour, or
// RGB_COLOUR for a direct colour; and whether it is bold.
struct CellColour {
    int index = -1;
    bool bold = false;
    bool operator==(const CellColour&) const = default;
};
constexpr int DEFAULT_COLOUR = -1;
constexpr int RGB_COLOUR = -2;

constexpr std::chrono::milliseconds DEFAULT_WAIT{60000};

// How the program is started: window size, terminal type, locale and binary.
struct PtyOptions {
    int columns = 80;
    int rows = 25;
    std::string terminalType = "xterm-256color";
    std::string locale = "C.UTF-8";  // set as LC_ALL
    std::string binary = VARNOK_BINARY;
    // Further NAME=value entries, each in place of the inherited one of its name; NO_COLOR and
    // TERMINFO are otherwise taken out of the environment.
    std::vector<std::string> environment = {};
    // The words after the binary's name.
    std::vector<std::string> arguments = {};
};

// One run of a binary in a pseudo-terminal of a given size, with a terminal emulator behind it.
struct PtySession {
    // Starts the binary with folder as its working directory, e.g.
    // PtySession session(folder.dir, {.columns = 40, .rows = 10});
    explicit PtySession(const std::filesystem::path& folder, const PtyOptions& options = {});
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Types bytes at the keyboard.
    void send(std::string_view keys);
    // Waits until some row holds text (UTF-8); false on timeout.
    bool waitForText(std::string_view text, std::chrono::milliseconds timeout = DEFAULT_WAIT);
    // Waits until condition holds on the screen as interpreted so far; false on timeout.
    bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = DEFAULT_WAIT);
    // Reads whatever the program sends within the given time (to let it settle).
    void settle(std::chrono::milliseconds quiet = std::chrono::milliseconds{200});

    // Row text (1-based), UTF-8, trailing blanks dropped.
    std::string rowText(int row) const;
    // The text of length cells from column on row (1-based), UTF-8, blanks kept.
    std::string textAt(int column, int row, int length) const;
    CellColour colourAt(int column, int row) const;
    bool underlinedAt(int column, int row) const;
    // The first row that holds text, 0 when none does.
    int rowHolding(std::string_view text) const;
    // The whole screen, one line per row: for failure messages.
    std::string screenText() const;
    // Cursor position, 1-based.
    int cursorColumn() const;
    int cursorRow() const;
    // True while the program shows the alternate screen (curses running).
    bool altScreen() const { return alternateScreen; }
    bool cursorShown() const { return cursorVisible; }
    // Every byte the program has sent, in order.
    const std::string& output() const { return outputBytes; }
    // Whether the terminal reads lines again as a shell expects: canonical input with echo, and
    // Ctrl-C and Ctrl-Z turned into signals.
    bool terminalInLineMode() const;
    // Bytes received from the program so far, and bells rung.
    std::size_t bytesReceived() const { return received; }
    int bells() const { return bellCount; }

    // Changes the window size: the program gets SIGWINCH.
    void resize(int columns, int rows);
    // Closes the terminal as if its window were closed: the program sees a hang-up.
    void hangUp();
    // Sends the program a signal, as kill(1) would.
    void signal(int signalNumber);
    // Writes over the emulator's screen as another program sharing the terminal would.
    void scribble(std::string_view bytes);
    // Waits for the program to end; its exit status (128 + signal when killed), or nothing on timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = DEFAULT_WAIT);
    // Waits until the program has left the alternate screen, as it does on its way out before the
    // checks a sanitizer build makes at the end; false on timeout. For a bound on how soon it reacts.
    bool waitForTerminalBack(std::chrono::milliseconds timeout);

    // What follows is the session's own state.
    int master = -1;
    int pid = -1;
    bool outputEnded = false;
    std::optional<int> exitStatus;
    VTerm* vterm = nullptr;
    VTermScreen* vtermScreen = nullptr;
    bool alternateScreen = false;
    bool cursorVisible = true;
    std::string outputBytes;
    int bellCount = 0;
    std::size_t received = 0;

    // Whether the terminal is open and the program's side of it may still send something.
    bool outputReadable() const;
    // Feeds the emulator with what arrives within wait; false when nothing came.
    bool pump(std::chrono::milliseconds wait);
    bool childEnded();
};
