#include "base/charset.h"
#include "base/ascii_case.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <iconv.h>
#include <langinfo.h>
#include <utility>

#include "base/cp437.h"

namespace varnok {

namespace {

constexpr const char* UNICODE_NAME = "UTF-32LE";
constexpr const char* ASCII_NAME = "ANSI_X3.4-1968";
constexpr char32_t MISSING_GLYPH = U'?';
// No character of any set takes more bytes; more than this many pending can only be garbage.
constexpr std::size_t LONGEST_CHARACTER = 16;

const iconv_t NO_CONVERSION = reinterpret_cast<iconv_t>(-1);

std::shared_ptr<void> openConversion(const std::string& to, const std::string& from) {
    iconv_t conversion = iconv_open(to.c_str(), from.c_str());
    if (conversion == NO_CONVERSION)
        return nullptr;
    return std::shared_ptr<void>(conversion, [](void* handle) { iconv_close(handle); });
}

// What converting a run of bytes gave.
enum class Converted { character, unfinished, invalid };

// Converts input from the start of a fresh shift state; out gets the characters it made.
Converted convert(void* conversion, std::string_view input, std::string& out) {
    iconv(conversion, nullptr, nullptr, nullptr, nullptr);
    std::string in(input);
    char* inPlace = in.data();
    std::size_t inLeft = in.size();
    out.assign(4 * (input.size() + 1), '\0');
    char* outPlace = out.data();
    std::size_t outLeft = out.size();
    std::size_t result = iconv(conversion, &inPlace, &inLeft, &outPlace, &outLeft);
    out.resize(out.size() - outLeft);
    if (result == static_cast<std::size_t>(-1))
        return errno == EINVAL ? Converted::unfinished : Converted::invalid;
    // A shift sequence alone makes no character yet.
    return out.empty() ? Converted::unfinished : Converted::character;
}

// Whether iconv would name the set UTF-8, which is decoded here by hand: opening an iconv
// conversion loads a gconv module, a cost every start in a UTF-8 locale would pay.
bool isUtf8Name(std::string_view name) {
    const std::string lower = asciiLowered(name);
    return lower == "utf-8" || lower == "utf8";
}

// How many bytes a UTF-8 character that begins with lead takes, in the old forms of up to six
// bytes as iconv still reads them until their last byte; 0 for a byte no character begins with.
std::size_t utf8Length(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF8)
        return 4;
    if (lead < 0xFC)
        return 5;
    return lead < 0xFE ? 6 : 0;
}

// Whether a whole character's code point is one UTF-8 may carry in length bytes: no overlong
// form (C0 80 would smuggle a 0 byte into a typed name), no surrogate, nothing past U+10FFFF.
bool validCodePoint(char32_t character, std::size_t length) {
    constexpr std::array<char32_t, 7> SMALLEST_OF_LENGTH = {0, 0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};
    return character >= SMALLEST_OF_LENGTH.at(length) && character <= 0x10FFFF &&
           (character < 0xD800 || character > 0xDFFF);
}

// The first character of UTF-8 bytes, with what iconv tells of them: a character, the start of
// one still to be completed (every byte so far a continuation byte), or no UTF-8.
Converted decodeUtf8Start(std::string_view bytes, char32_t& character) {
    const auto lead = static_cast<unsigned char>(bytes.front());
    const std::size_t length = utf8Length(lead);
    if (length == 0)
        return Converted::invalid;
    character = length == 1 ? lead : static_cast<char32_t>(lead & (0x7F >> length));
    for (std::size_t i = 1; i < length; ++i) {
        if (i == bytes.size())
            return Converted::unfinished;
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if ((byte & 0xC0) != 0x80)
            return Converted::invalid;
        character = (character << 6) | (byte & 0x3F);
    }
    return validCodePoint(character, length) ? Converted::character : Converted::invalid;
}

char32_t firstCharacter(const std::string& utf32) {
    char32_t character = 0;
    for (std::size_t i = 4; i-- > 0;)
        character = (character << 8) | static_cast<unsigned char>(utf32[i]);
    return character;
}

std::string utf32Of(char32_t character) {
    std::string bytes(4, '\0');
    for (std::size_t i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((character >> (8 * i)) & 0xFF);
    return bytes;
}

// The locale the environment asks for, as setlocale reads it.
std::string_view requestedLocale() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(variable); value != nullptr && *value != '\0')
            return value;
    return {};
}

bool namesUtf8(std::string_view locale) {
    const std::string lower = asciiLowered(locale);
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

// The character the unfinished bytes make, through iconv or, for UTF-8, by hand.
Converted convertUnfinished(const InputDecoder& decoder, char32_t& character) {
    if (decoder.charset.toUnicode == nullptr)
        return decodeUtf8Start(decoder.unfinished, character);
    std::string characters;
    const Converted converted = convert(decoder.charset.toUnicode.get(), decoder.unfinished, characters);
    if (converted == Converted::character)
        character = firstCharacter(characters);
    return converted;
}

Converted convertAndKeep(InputDecoder& decoder, DecodedByte& result) {
    char32_t character = 0;
    Converted converted = convertUnfinished(decoder, character);
    if (converted == Converted::unfinished && decoder.unfinished.size() >= LONGEST_CHARACTER)
        converted = Converted::invalid;
    if (converted == Converted::character) {
        result.character = character;
        decoder.unfinished.clear();
    }
    return converted;
}

// UTF-8, spelt and decoded by hand: every code page 437 glyph has its form there.
Charset utf8Charset(std::string_view name) {
    Charset charset;
    charset.name = name;
    for (std::size_t byte = 0; byte < charset.glyphs.size(); ++byte) {
        charset.glyphs[byte] = cp437ToUnicode(static_cast<unsigned char>(byte));
        charset.spelt[byte] = encodeUtf8(charset.glyphs[byte]);
    }
    return charset;
}

}  // namespace

Charset charsetNamed(std::string_view name) { return isUtf8Name(name) ? utf8Charset(name) : iconvCharsetNamed(name); }

Charset iconvCharsetNamed(std::string_view name) {
    Charset charset;
    charset.name = name;
    std::shared_ptr<void> toCharset = openConversion(charset.name, UNICODE_NAME);
    charset.toUnicode = openConversion(UNICODE_NAME, charset.name);
    if (toCharset == nullptr || charset.toUnicode == nullptr)
        return name == ASCII_NAME ? charset : iconvCharsetNamed(ASCII_NAME);
    for (std::size_t byte = 0; byte < charset.glyphs.size(); ++byte) {
        char32_t glyph = cp437ToUnicode(static_cast<unsigned char>(byte));
        std::string spelt;
        bool has = convert(toCharset.get(), utf32Of(glyph), spelt) == Converted::character;
        charset.glyphs[byte] = has ? glyph : MISSING_GLYPH;
        charset.spelt[byte] = has ? spelt : std::string(1, static_cast<char>(MISSING_GLYPH));
    }
    return charset;
}

Charset localeCharset() {
    if (std::setlocale(LC_CTYPE, "") == nullptr && namesUtf8(requestedLocale()))
        std::setlocale(LC_CTYPE, "C.UTF-8");
    return charsetNamed(nl_langinfo(CODESET));
}

std::string withoutControlBytes(std::string_view line, const Charset& charset) {
    std::string shown;
    for (const CharacterPiece& piece : charactersOf(line, charset)) {
        // A byte that is no character is judged as the code it would be in a set of 8-bit controls.
        const char32_t code = piece.character.value_or(static_cast<unsigned char>(piece.bytes.front()));
        if (code < 0x20 || code == 0x7F)
            shown += charset.spelt[code];
        else if (isControlCharacter(code))
            shown += codePointShown(code);
        else
            shown += piece.bytes;
    }
    return shown;
}

std::vector<CharacterPiece> charactersOf(std::string_view text, const Charset& charset) {
    InputDecoder decoder{charset, {}};
    std::vector<CharacterPiece> pieces;
    std::size_t pending = 0;  // where the character being decoded begins
    const auto bytesEach = [&](std::size_t end) {
        for (; pending < end; ++pending)
            pieces.push_back({.bytes = text.substr(pending, 1), .character = std::nullopt});
    };
    for (std::size_t at = 0; at < text.size(); ++at) {
        const DecodedByte decoded = decodeByte(decoder, static_cast<unsigned char>(text[at]));
        if (decoded.droppedSequence)
            bytesEach(at);
        if (decoded.refused)
            bytesEach(at + 1);
        else if (decoded.character) {
            pieces.push_back({.bytes = text.substr(pending, at + 1 - pending), .character = decoded.character});
            pending = at + 1;
        }
    }
    bytesEach(text.size());
    return pieces;
}

std::string charsetShownName(const Charset& charset) { return charset.name == ASCII_NAME ? "ASCII" : charset.name; }

std::string cp437ToCharset(const Charset& charset, std::string_view cp437) {
    std::string text;
    for (char byte : cp437)
        text += charset.spelt[static_cast<unsigned char>(byte)];
    return text;
}

std::string withCodePointsShown(std::string_view text, const Charset& charset) {
    std::string shown;
    for (const CharacterPiece& piece : charactersOf(text, charset))
        shown += piece.character && !unicodeToCp437(*piece.character) ? codePointShown(*piece.character)
                                                                      : std::string(piece.bytes);
    return shown;
}

bool decodesIn(const Charset& charset, std::string_view text) {
    InputDecoder decoder{charset, {}};
    for (char byte : text) {
        const DecodedByte decoded = decodeByte(decoder, static_cast<unsigned char>(byte));
        if (decoded.droppedSequence || decoded.refused)
            return false;
    }
    return decoder.unfinished.empty();
}

std::optional<std::string> charsetToCp437(const Charset& charset, std::string_view text) {
    InputDecoder decoder{charset, {}};
    std::string cp437;
    for (char byte : text) {
        DecodedByte decoded = decodeByte(decoder, static_cast<unsigned char>(byte));
        if (decoded.droppedSequence || decoded.refused)
            return std::nullopt;
        if (!decoded.character)
            continue;
        std::optional<unsigned char> codePageByte = unicodeToCp437(*decoded.character);
        if (!codePageByte)
            return std::nullopt;
        cp437 += static_cast<char>(*codePageByte);
    }
    if (!decoder.unfinished.empty())
        return std::nullopt;
    return cp437;
}

DecodedByte decodeByte(InputDecoder& decoder, unsigned char byte) {
    DecodedByte result;
    decoder.unfinished += static_cast<char>(byte);
    if (convertAndKeep(decoder, result) != Converted::invalid)
        return result;
    if (decoder.unfinished.size() > 1) {
        result.droppedSequence = true;
        decoder.unfinished.assign(1, static_cast<char>(byte));
        if (convertAndKeep(decoder, result) != Converted::invalid)
            return result;
    }
    result.refused = true;
    decoder.unfinished.clear();
    return result;
}

bool dropUnfinished(InputDecoder& decoder) {
    bool dropped = !decoder.unfinished.empty();
    decoder.unfinished.clear();
    return dropped;
}

TypedByte typedByte(char32_t character) {
    if (character < 0x20 || character == 0x7F)
        return {};
    const std::optional<unsigned char> byte = unicodeToCp437(character);
    return {.byte = byte, .refused = !byte};
}

}  // namespace varnok
