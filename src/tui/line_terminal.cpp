#include "tui/line_terminal.h"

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
    while ((c = std::fgetc(in)) != EOF && c != '\n')
        raw += static_cast<char>(c);
    if (c == EOF && raw.empty()) {
        if (std::ferror(in))
            failWithErrno("read", "the keyboard");
        failIo(READ_PAST_END, "keyboard input ended");
    }
    if (!raw.empty() && raw.back() == '\r')
        raw.pop_back();
    std::string line = utf8ToCp437(raw);
    if (line.size() > ANSWER_MAX)
        line.resize(ANSWER_MAX);
    return line;
}

void LineTerminal::showFinal(const Screen& screen) { dumpScreen(out, screen); }

} // namespace varnok
