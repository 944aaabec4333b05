/*
 * Pulls install folders out of the text of game stores' own lists and turns a store's mount words
 * into folder words; it opens no files and keeps nothing between calls. For Steam,
 * steamLibraryPaths draws tokens from VdfTokens and tracks the open blocks on a stack, with one
 * pending key, to know which values are library paths. For Heroic, the JSON library calls
 * HeroicInstalls event by event, and its depth and last key play the same part. Both stop at the
 * same nesting limit, but Steam's reader keeps the paths found so far while Heroic's gives none.
 */
#include "roster/store_installs.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "base/ascii_case.h"

namespace varnok {
namespace {

// A token of a KeyValues text: a string (quoted or bare), or a brace.
struct VdfToken {
    // end is the default so that an empty token, as next returns when the text runs out, means the
    // end.
    enum class Kind { text, open, close, end } kind = Kind::end;
    std::string text;
};

bool isVdfBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Reads the KeyValues tokens of a text one at a time; comments and [$CONDITION] marks are passed over.
class VdfTokens {
public:
    explicit VdfTokens(std::string_view vdfText) : text(vdfText) {}

    // Loops until it has a token to return. Comments are recognised only where a token could
    // start, so // inside a bare word or a quoted string belongs to that text. A quoted string
    // returns before the bracket test, so "[x]" in quotes is kept as text while a bare [x] is
    // dropped.
    VdfToken next() {
        for (;;) {
            while (at < text.size() && isVdfBlank(text[at]))
                ++at;
            if (at >= text.size())
                return {};
            if (text.substr(at, 2) == "//") {
                const std::size_t lineEnd = text.find('\n', at);
                at = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
                continue;
            }
            const char c = text[at];
            if (c == '{' || c == '}') {
                ++at;
                return {.kind = c == '{' ? VdfToken::Kind::open : VdfToken::Kind::close, .text = {}};
            }
            if (c == '"')
                return quoted();
            VdfToken bare = unquoted();
            if (!(bare.text.starts_with('[') && bare.text.ends_with(']')))
                return bare;
        }
    }

private:
    std::string_view text;
    std::size_t at = 0;

    // A quoted string, its escapes taken: \\, \", \n and \t; a backslash before any other
    // character stands for itself. A string the text ends inside ends with the text.
    VdfToken quoted() {
        VdfToken token{.kind = VdfToken::Kind::text, .text = {}};
        // The loop's ++at first steps over the opening quote and later over each character,
        // including the one an escape has already consumed. A backslash that is the last character
        // of the text has nothing to escape and is added as itself.
        for (++at; at < text.size() && text[at] != '"'; ++at) {
            if (text[at] == '\\' && at + 1 < text.size()) {
                switch (const char escaped = text[++at]) {
                case 'n': token.text += '\n'; break;
                case 't': token.text += '\t'; break;
                case '\\':
                case '"': token.text += escaped; break;
                default: token.text += {'\\', escaped};
                }
                continue;
            }
            token.text += text[at];
        }
        // Steps over the closing quote. In an unclosed string this leaves at one past the text's
        // size, which is why next tests at >= text.size() before taking a substr.
        ++at;
        return token;
    }

    // Called with at on a character that is no blank, brace or quote, so it takes at least one
    // character and next cannot loop in place.
    VdfToken unquoted() {
        const std::size_t start = at;
        while (at < text.size() && !isVdfBlank(text[at]) && text[at] != '{' && text[at] != '}' && text[at] != '"')
            ++at;
        return {.kind = VdfToken::Kind::text, .text = std::string(text.substr(start, at - start))};
    }
};

// Compares digits without converting them, so a long number cannot overflow; an empty text is no
// number.
bool isWholeNumber(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// What a block of libraryfolders.vdf is to the reader: the list, one library of it, or another.
enum class VdfBlock { list, library, other };

// Collects install_path of each object directly in the "installed" array of the top object, and
// stops at nesting deeper than STORE_LIST_NESTING_MOST; the library parses without recursion.
class HeroicInstalls : public nlohmann::json_sax<nlohmann::json> {
public:
    std::vector<std::string> paths;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool string(string_t& text) override {
        // Depth 1 is the top object, 2 the "installed" array and 3 an entry in it, so an
        // install_path nested deeper in an entry is not taken.
        if (depth == 3 && inInstalled && lastKey == "install_path")
            paths.push_back(std::move(text));
        return value();
    }
    bool start_object(std::size_t) override { return enter(); }
    bool start_array(std::size_t) override {
        // Must run before enter, which clears lastKey and raises depth.
        if (depth == 1)
            inInstalled = lastKey == "installed";
        return enter();
    }
    bool end_object() override { return leave(); }
    bool end_array() override {
        // Tested before leave lowers depth, so the end of an array inside an entry does not end
        // "installed".
        if (depth == 2)
            inInstalled = false;
        return leave();
    }
    bool key(string_t& name) override {
        lastKey = name;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) override { return false; }

private:
    int depth = 0;
    bool inInstalled = false;
    std::string lastKey;

    // Clearing the key after each value keeps it from being matched against a later string that
    // has no key of its own, such as an array's element.
    bool value() {
        lastKey.clear();
        return true;
    }
    bool enter() {
        lastKey.clear();
        // Returning false makes the parser stop and sax_parse report failure; the 64th level is
        // still accepted, the 65th is not.
        return ++depth <= STORE_LIST_NESTING_MOST;
    }
    bool leave() {
        --depth;
        lastKey.clear();
        return true;
    }
};

}  // namespace

// Texts alternate between key and value: one that arrives with no key pending becomes the key, the
// next is its value, and a brace clears the key. In "libraryfolders" { "0" { "path" "/games" } }
// the blocks become list and library, and /games is taken as the value of path. In the older form
// "1" "/games" stands directly in the list. A block of any other kind is pushed as other, so a
// path inside it is ignored.
std::vector<std::string> steamLibraryPaths(std::string_view vdfText) {
    std::vector<std::string> paths;
    std::vector<VdfBlock> blocks;
    std::optional<std::string> key;
    VdfTokens tokens(vdfText);
    for (VdfToken token = tokens.next(); token.kind != VdfToken::Kind::end; token = tokens.next()) {
        switch (token.kind) {
        case VdfToken::Kind::open: {
            VdfBlock block = VdfBlock::other;
            if (key && blocks.empty() && asciiLowered(*key) == "libraryfolders")
                block = VdfBlock::list;
            else if (key && !blocks.empty() && blocks.back() == VdfBlock::list && isWholeNumber(*key))
                block = VdfBlock::library;
            if (blocks.size() >= STORE_LIST_NESTING_MOST)
                return paths;
            blocks.push_back(block);
            key.reset();
            break;
        }
        case VdfToken::Kind::close:
            // A closing brace with no open block is passed over, since popping an empty vector is
            // undefined.
            if (!blocks.empty())
                blocks.pop_back();
            key.reset();
            break;
        case VdfToken::Kind::text:
            if (!key) {
                key = std::move(token.text);
                break;
            }
            if (!blocks.empty() && ((blocks.back() == VdfBlock::list && isWholeNumber(*key)) ||
                                    (blocks.back() == VdfBlock::library && asciiLowered(*key) == "path")))
                paths.push_back(std::move(token.text));
            key.reset();
            break;
        case VdfToken::Kind::end: break;
        }
    }
    return paths;
}

std::vector<std::string> heroicInstallPaths(std::string_view jsonText) {
    HeroicInstalls installs;
    // A text that breaks off or nests too deep fails as a whole, so paths collected before the
    // fault are dropped.
    if (!nlohmann::json::sax_parse(jsonText.begin(), jsonText.end(), &installs))
        return {};
    // The move is spelled out because a member of a local object is copied on return otherwise.
    return std::move(installs.paths);
}

std::optional<std::string> storeMountWord(std::string_view word) {
    // C:\GAMES, c: and C:GAMES all give nothing, while ..\game becomes ../game. An empty word
    // gives an empty folder, which is not the same as nothing.
    if (word.size() >= 2 && word[1] == ':' && (isAsciiUpper(word[0]) || isAsciiLower(word[0])))
        return std::nullopt;
    std::string folder(word);
    std::ranges::replace(folder, '\\', '/');
    return folder;
}

}  // namespace varnok
