/*
 * Converts text between code page 437 bytes and UTF-8 by way of Unicode code points. One table
 * gives the character of each byte, and the way back searches that same table, so the two
 * directions cannot drift apart. The conversions from UTF-8 share one strict decoder and differ in
 * what they do with input that has no code page 437 form: drop it, spell it out, or refuse the
 * whole text.
 */
#include "base/cp437.h"

#include <array>
#include <cstdio>

namespace varnok {

namespace {

// The index is the byte. Bytes below 0x20 stand here as their drawn glyphs, not as control
// characters, and bytes 0 and 0x20 are both a space.
constexpr std::array<char32_t, 256> CP437 = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022', U'\u25D8', U'\u25CB',
    U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C', U'\u25BA', U'\u25C4', U'\u2195', U'\u203C',
    U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8', U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194',
    U'\u25B2', U'\u25BC', U' ',      U'!',      U'"',      U'#',      U'$',      U'%',      U'&',      U'\'',
    U'(',      U')',      U'*',      U'+',      U',',      U'-',      U'.',      U'/',      U'0',      U'1',
    U'2',      U'3',      U'4',      U'5',      U'6',      U'7',      U'8',      U'9',      U':',      U';',
    U'<',      U'=',      U'>',      U'?',      U'@',      U'A',      U'B',      U'C',      U'D',      U'E',
    U'F',      U'G',      U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',
    U'P',      U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',      U'X',      U'Y',
    U'Z',      U'[',      U'\\',     U']',      U'^',      U'_',      U'`',      U'a',      U'b',      U'c',
    U'd',      U'e',      U'f',      U'g',      U'h',      U'i',      U'j',      U'k',      U'l',      U'm',
    U'n',      U'o',      U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',      U'w',
    U'x',      U'y',      U'z',      U'{',      U'|',      U'}',      U'~',      U'\u2302', U'\u00C7', U'\u00FC',
    U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7', U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF',
    U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5', U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2',
    U'\u00FB', U'\u00F9', U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA', U'\u00BF', U'\u2310',
    U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB', U'\u2591', U'\u2592', U'\u2593', U'\u2502',
    U'\u2524', U'\u2561', U'\u2562', U'\u2556', U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C',
    U'\u255B', U'\u2510', U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567', U'\u2568', U'\u2564',
    U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B', U'\u256A', U'\u2518', U'\u250C', U'\u2588',
    U'\u2584', U'\u258C', U'\u2590', U'\u2580', U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3',
    U'\u00B5', U'\u03C4', U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248', U'\u00B0', U'\u2219',
    U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// Decodes one UTF-8 character at text[i]; returns its length, or 0 when the bytes are not UTF-8.
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& out) {
    // char may be signed, and a negative value would spoil the shifts and comparisons below.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    // The high bits of the first byte tell the length: 0xE2 shifted right by 4 is 0xE, so three
    // bytes. A continuation byte such as 0x98 matches no case and gives 0.
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    if (length == 0 || i + length > text.size())
        return 0;
    // The mask keeps the payload bits of the first byte, 0x0F for length 3. E2 98 BA starts as 2,
    // becomes 0x98 after the second byte and 0x263A after the third.
    char32_t value = length == 1 ? lead : static_cast<char32_t>(lead & (0x7F >> length));
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    // An overlong form is no UTF-8: C0 80 would otherwise smuggle a 0 byte into a typed name.
    constexpr char32_t SMALLEST_OF_LENGTH[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by length. The upper bound turns away F4 90 80 80, which would be
    // 0x110000; out is left untouched on every failure.
    if (value < SMALLEST_OF_LENGTH[length] || value > 0x10FFFF)
        return 0;
    out = value;
    return length;
}

// Code page 437 bytes of UTF-8 text, a character without a code page 437 form as `missing` gives
// it, bytes that are not UTF-8 as they are.
std::string utf8ToCp437Or(std::string_view text, std::string (*missing)(char32_t)) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        char32_t character = 0;
        std::size_t length = decodeUtf8(text, i, character);
        // Only one byte is passed over, so decoding picks up again at the very next one: E2 41
        // gives E2 and then the letter A.
        if (length == 0) {
            out += text[i++];
            continue;
        }
        if (auto byte = unicodeToCp437(character))
            out += static_cast<char>(*byte);
        else
            out += missing(character);
        i += length;
    }
    return out;
}

}  // namespace

char32_t cp437ToUnicode(unsigned char byte) { return CP437[byte]; }

std::optional<unsigned char> unicodeToCp437(char32_t character) {
    // Control characters keep their own value here, so a tab stays 9, although byte 9 decodes to
    // U+25CB. That glyph maps back to 9 too, through the second loop.
    if (character < 0x80)
        return static_cast<unsigned char>(character);
    // Byte 127 is drawn as a house, not as the delete character, so its glyph must map back too.
    for (std::size_t b = 0x7F; b < CP437.size(); ++b)
        if (CP437[b] == character)
            return static_cast<unsigned char>(b);
    // Starts at 1 because byte 0 shares its space with 0x20; a space has already been answered as
    // 0x20 above.
    for (std::size_t b = 1; b < 0x20; ++b)
        if (CP437[b] == character)
            return static_cast<unsigned char>(b);
    return std::nullopt;
}

// Values above 0x10FFFF are not checked for, so the caller has to keep within that range.
std::string encodeUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+2588, byte 0xDB in the table, comes out as E2 96 88: four bits in the first byte, then
        // six in each of the others.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string cp437ToUtf8(std::string_view bytes) {
    std::string out;
    // Line breaks do not survive as such: byte 10 becomes the glyph U+25D9. One byte in gives one
    // to three bytes out.
    for (char b : bytes)
        out += encodeUtf8(cp437ToUnicode(static_cast<unsigned char>(b)));
    return out;
}

// Characters without a code page 437 form vanish, so a euro sign between a and b leaves just ab,
// while bytes that are not UTF-8 still come through.
std::string utf8ToCp437(std::string_view text) {
    return utf8ToCp437Or(text, [](char32_t) { return std::string(); });
}

std::string utf8ToCp437Shown(std::string_view text) { return utf8ToCp437Or(text, codePointShown); }

std::string codePointShown(char32_t character) {
    // Sized by the longest form a decoded character can take, the terminating zero included.
    // Shorter values are padded to four digits, as in <U+0100>.
    std::array<char, sizeof "<U+10FFFF>"> shown{};
    std::snprintf(shown.data(), shown.size(), "<U+%04X>", static_cast<unsigned>(character));
    return shown.data();
}

// All or nothing: a single malformed byte or unmapped character discards the result. Empty text
// succeeds with an empty string.
std::optional<std::string> utf8ToCp437Exactly(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        char32_t character = 0;
        const std::size_t length = decodeUtf8(text, i, character);
        // The length has to be tested first: after a failed decode character is still 0, which
        // would pass for a valid byte 0.
        const std::optional<unsigned char> byte = length == 0 ? std::nullopt : unicodeToCp437(character);
        if (!byte)
            return std::nullopt;
        out += static_cast<char>(*byte);
        i += length;
    }
    return out;
}

}  // namespace varnok
