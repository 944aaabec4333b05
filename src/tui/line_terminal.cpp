#include "tui/line_terminal.h"

#include "base/failure.h"

namespace varnok {

const char* const SCREEN_DUMP_SEPARATOR =
    "--------------------------------------------------------------------------------";

std::string screenAsText(const Screen& screen, const Charset& charset) {
    std::string text;
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        text += cp437ToCharset(charset, rowText(screen, row)) + "\n";
    return text;
}

namespace {

// The most characters of a typed line that are passed on: one more than an answer holds tells
// that the line was too long.
constexpr std::size_t TYPED_LINE_MAX = ANSWER_MAX + 1;

void dumpScreen(std::FILE* out, const Screen& screen, const Charset& charset) {
    std::string text = screenAsText(screen, charset) + SCREEN_DUMP_SEPARATOR + "\n";
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0)
        failWithErrno("write", "the screen");
}

}  // namespace

std::string LineTerminal::readLine(const Screen& screen, const HelpPage&) {
    dumpScreen(out, screen, charset);
    // The line is decoded as the keyboard's bytes are on the full screen: a byte the set cannot
    // decode is dropped, and the rest of an over-long line is read and dropped.
    InputDecoder decoder{charset, {}};
    std::string line;
    int c = 0;
    bool read = false;
    while ((c = std::fgetc(in)) != EOF) {
        read = true;
        std::optional<char32_t> character = decodeByte(decoder, static_cast<unsigned char>(c)).character;
        if (character == U'\n')
            break;
        if (!character || line.size() >= TYPED_LINE_MAX)
            continue;
        // What the full screen refuses with a beep is dropped here.
        if (std::optional<unsigned char> byte = typedByte(*character).byte)
            line += static_cast<char>(*byte);
    }
    if (c == EOF && !read) {
        if (std::ferror(in))
            failWithErrno("read", "the keyboard");
        failIo(READ_PAST_END, "keyboard input ended");
    }
    return line;
}

void LineTerminal::showFinal(const Screen& screen) { dumpScreen(out, screen, charset); }

std::string LineTerminal::inTerminalCharset(std::string_view cp437) const { return cp437ToCharset(charset, cp437); }

}  // namespace varnok
