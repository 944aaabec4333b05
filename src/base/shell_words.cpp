/*
 * Picks the plainest spelling of a word that a shell reads back unchanged. shellWord leaves
 * harmless words bare and passes the rest to shellQuoted, which splits them with charactersOf and
 * keeps single quotes unless some piece cannot be shown; only then is the whole word written as
 * $'...', piece by piece.
 */
#include "base/shell_words.h"

#include <algorithm>
#include <cstdio>

namespace varnok {
namespace {

bool isUnshowable(const CharacterPiece& piece) { return !piece.character || isControlCharacter(*piece.character); }

// The escape $'...' reads as the byte, for the controls that have a letter of their own.
std::string letterEscape(char32_t character) {
    switch (character) {
    case 0x07: return "\\a";
    case 0x08: return "\\b";
    case 0x09: return "\\t";
    case 0x0A: return "\\n";
    case 0x0B: return "\\v";
    case 0x0C: return "\\f";
    case 0x0D: return "\\r";
    case 0x1B: return "\\e";
    default: return {};
    }
}

// Each byte as \xNN: always two digits, so that a hex digit after it is not read into it.
std::string hexEscapes(std::string_view bytes) {
    std::string escaped;
    for (char byte : bytes) {
        char digits[8];
        // The inner cast keeps a signed char from being sign-extended: 0x9B would otherwise print
        // as FFFFFF9B and be cut short by the buffer.
        std::snprintf(digits, sizeof digits, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(byte)));
        escaped += digits;
    }
    return escaped;
}

// Inside $'...' a backslash starts an escape and a quote ends the word, so both get a backslash.
// The word a, newline, quote becomes $'a\n\''.
std::string escapedPiece(const CharacterPiece& piece) {
    if (!isUnshowable(piece)) {
        std::string shown;
        if (piece.bytes == "\\" || piece.bytes == "'")
            shown += '\\';
        return shown.append(piece.bytes);
    }
    // Controls without a letter, such as DEL, and undecodable bytes fall through to hex.
    if (std::string letter = piece.character ? letterEscape(*piece.character) : ""; !letter.empty())
        return letter;
    return hexEscapes(piece.bytes);
}

}  // namespace

bool holdsUnshowable(std::string_view word, const Charset& charset) {
    const std::vector<CharacterPiece> pieces = charactersOf(word, charset);
    return std::any_of(pieces.begin(), pieces.end(), isUnshowable);
}

std::string shellQuoted(std::string_view word, const Charset& charset) {
    const std::vector<CharacterPiece> pieces = charactersOf(word, charset);
    if (std::none_of(pieces.begin(), pieces.end(), isUnshowable))
        return shellQuoted(word);
    std::string quoted = "$'";
    for (const CharacterPiece& piece : pieces)
        quoted += escapedPiece(piece);
    return quoted + "'";
}

std::string shellWord(std::string_view word, const Charset& charset) {
    const auto plain = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("%+,-./:=@_").find(c) != std::string_view::npos;
    };
    // The empty word needs its own test, since all_of holds for it; left bare it would vanish from
    // the command line instead of showing as ''.
    if (!word.empty() && std::all_of(word.begin(), word.end(), plain))
        return std::string(word);
    return shellQuoted(word, charset);
}

}  // namespace varnok
