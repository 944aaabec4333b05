#pragma once
// Code page 437, the character set of the roster's texts and of every screen cell.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnok {

// The end of a line in the DOS text files this program writes and reads (the exchange file, the
// report) and that printers take: carriage return and line feed.
constexpr std::string_view LINE_END = "\r\n";

// The Unicode character a code page 437 byte is drawn as (byte 0 as a blank).
char32_t cp437ToUnicode(unsigned char byte);
// The code page 437 byte of a Unicode character, if it has one.
std::optional<unsigned char> unicodeToCp437(char32_t character);
// UTF-8 text of code page 437 bytes.
std::string cp437ToUtf8(std::string_view bytes);
// Code page 437 bytes of UTF-8 text; characters without a code page 437 form are dropped,
// and bytes that are not UTF-8 are taken as they are.
std::string utf8ToCp437(std::string_view text);
// Code page 437 bytes of UTF-8 text as a message quotes it: a character without a code page 437
// form as its code point (codePointShown), bytes that are not UTF-8 as they are.
std::string utf8ToCp437Shown(std::string_view text);
// How a message shows a character that code page 437 has no form for: "<U+20AC>".
std::string codePointShown(char32_t character);
// Code page 437 bytes of UTF-8 text, or nothing when the text is no UTF-8 or holds a character
// without a code page 437 form: nothing is dropped or guessed.
std::optional<std::string> utf8ToCp437Exactly(std::string_view text);
std::string encodeUtf8(char32_t character);

}  // namespace varnok
