#include "tui/line_terminal.h"

#include <algorithm>

#include "base/cp437.h"
#include "base/failure.h"

namespace varnok {

const char* const SCREEN_DUMP_SEPARATOR =
    "--------------------------------------------------------------------------------";

std::string screenAsText(const Screen& screen) {
    std::string text;
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        text += cp437ToUtf8(rowText(screen, row)) + "\n";
    return text;
}

namespace {

// The most characters of a typed line that are passed on: one more than an answer holds tells
// that the line was too long.
constexpr std::size_t TYPED_LINE_MAX = ANSWER_MAX + 1;
// The most bytes of a typed line that are kept: enough for TYPED_LINE_MAX characters of four UTF-8
// bytes each.
constexpr std::size_t RAW_LINE_MAX = 4 * TYPED_LINE_MAX;

void dumpScreen(std::FILE* out, const Screen& screen) {
    std::string text = screenAsText(screen) + SCREEN_DUMP_SEPARATOR + "\n";
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0)
        failWithErrno("write", "the screen");
}

} // namespace

std::string LineTerminal::readLine(const Screen& screen) {
    dumpScreen(out, screen);
    std::string raw;
    int c = 0;
    bool read = false;
    while ((c = std::fgetc(in)) != EOF && c != '\n') {
        read = true;
        // Control characters cannot be typed into an answer on the full screen either; a 0 byte
        // or NAME_END would cut a name short. The rest of an over-long line is read and dropped.
        if (c == '\r' || (c >= 0x20 && c != 0x7F && raw.size() < RAW_LINE_MAX))
            raw += static_cast<char>(c);
    }
    if (c == EOF && !read) {
        if (std::ferror(in))
            failWithErrno("read", "the keyboard");
        failIo(READ_PAST_END, "keyboard input ended");
    }
    raw.erase(std::remove(raw.begin(), raw.end(), '\r'), raw.end());
    std::string line = utf8ToCp437(raw);
    if (line.size() > TYPED_LINE_MAX)
        line.resize(TYPED_LINE_MAX);
    return line;
}

void LineTerminal::showFinal(const Screen& screen) { dumpScreen(out, screen); }

} // namespace varnok
