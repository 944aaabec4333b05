#pragma once
// The terminal's character set (its locale's codeset) against code page 437: how the screen's
// bytes are spelt there, and how the bytes a player types there become characters.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnok {

// One character set as seen from code page 437: the glyph each code page 437 byte is shown as in
// it, and the way back from its bytes to characters.
struct Charset {
    std::string name;                    // as iconv names it: "UTF-8", "ISO-8859-1", "ANSI_X3.4-1968"
    std::array<char32_t, 256> glyphs{};  // each code page 437 byte's glyph, or '?' where the set has none
    std::array<std::string, 256> spelt;  // the set's bytes for that glyph
    std::shared_ptr<void> toUnicode;     // the iconv conversion from the set to UTF-32; none for UTF-8
};

// The set iconv knows by name; a name it does not know gives ASCII. UTF-8 is spelt and decoded
// here, with no iconv conversion, as iconv would.
Charset charsetNamed(std::string_view name);
// The set by name, spelt and decoded through iconv even when it is UTF-8.
Charset iconvCharsetNamed(std::string_view name);
// Takes the process's character handling from the environment's locale (LC_ALL, LC_CTYPE, LANG)
// and returns its set. A UTF-8 locale that is not installed gets C.UTF-8, as its terminal still
// speaks UTF-8; any other that is missing gets ASCII.
Charset localeCharset();

// The set's name as people know it: "ASCII" for iconv's "ANSI_X3.4-1968", any other as iconv gives it.
std::string charsetShownName(const Charset& charset);

// Code page 437 bytes spelt in the set, '?' for every glyph it lacks.
std::string cp437ToCharset(const Charset& charset, std::string_view cp437);
// A line for the terminal that may quote a name or value from outside: the one filter every such
// line goes through. Its C0 controls and DEL are shown as their code page 437 glyphs in charset, and
// its C1 controls (U+0080 to U+009F, whatever bytes the set spells them with) as their code points
// ("<U+009B>"), so none of them reaches the terminal as a control. A byte 0x80 to 0x9F that is no
// character of the set is shown as that code point too: a terminal of 8-bit controls takes it as one.
std::string withoutControlBytes(std::string_view line, const Charset& charset);

// One piece of text read in a set: a whole character and its bytes, or a byte that is no character
// of the set (character empty).
struct CharacterPiece {
    std::string_view bytes;
    std::optional<char32_t> character;
};
// text cut into the characters of the set and the bytes that begin none, in order.
std::vector<CharacterPiece> charactersOf(std::string_view text, const Charset& charset);
// Whether a character acts on a terminal rather than being shown: C0, DEL or C1.
constexpr bool isControlCharacter(char32_t character) {
    return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}
// Text in the set as a message quotes it: a character without a code page 437 form as its code
// point ("<U+20AC>"), every other character, and bytes that are no character of the set, as they are.
std::string withCodePointsShown(std::string_view text, const Charset& charset);
// Whether every byte of text belongs to a whole character of the set.
bool decodesIn(const Charset& charset, std::string_view text);
// Text in the set as code page 437 bytes; empty when a byte is no character of the set or a
// character has no code page 437 form.
std::optional<std::string> charsetToCp437(const Charset& charset, std::string_view text);

// Bytes typed in a set, taken as they arrive: a character can span several of them.
struct InputDecoder {
    const Charset& charset;
    std::string unfinished;  // the first bytes of a character still to be completed
};

// What one typed byte did.
struct DecodedByte {
    bool droppedSequence = false;       // it broke an unfinished character, which is gone
    bool refused = false;               // taken on its own, it begins no character of the set
    std::optional<char32_t> character;  // the character it completed
};

// Takes one byte. A byte that cannot continue the unfinished character drops that character and
// is then taken on its own, so a control key such as Enter or Ctrl-C always comes through.
DecodedByte decodeByte(InputDecoder& decoder, unsigned char byte);
// Forgets an unfinished character (a key that is no byte came); true when there was one.
bool dropUnfinished(InputDecoder& decoder);

// What a character typed at the keyboard puts into a line of code page 437 text.
struct TypedByte {
    std::optional<unsigned char> byte;  // none for a control character: it is a key, not text
    bool refused = false;               // code page 437 has no form for the character
};

// The one rule for typed characters, on the full screen and in line mode alike: a control
// character (below space, and DEL) puts nothing in, so a typed 0 byte never cuts a name short; any
// other character puts in its code page 437 byte, and one code page 437 lacks is refused.
TypedByte typedByte(char32_t character);

}  // namespace varnok
