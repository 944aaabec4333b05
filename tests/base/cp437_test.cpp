#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/cp437.h"

using namespace varnok;

TEST(Cp437, EdgeBytesAreDrawnAsTheirCharacters) {
    struct Case {
        unsigned char byte;
        char32_t character;
        std::string utf8;
    };
    const Case cases[] = {
        {0, U' ', " "},                   // a cell never written
        {1, U'\u263A', "\xE2\x98\xBA"},   // the first of the control range
        {10, U'\u25D9', "\xE2\x97\x99"},  // a line end byte is a glyph, not a line end
        {31, U'\u25BC', "\xE2\x96\xBC"},  // the last of the control range
        {32, U' ', " "},
        {126, U'~', "~"},
        {127, U'\u2302', "\xE2\x8C\x82"},
        {128, U'\u00C7', "\xC3\x87"},
        {255, U'\u00A0', "\xC2\xA0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437ToUnicode(c.byte), c.character) << int(c.byte);
        EXPECT_EQ(cp437ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << int(c.byte);
    }
}

TEST(Cp437, EveryByteButZeroComesBackFromItsCharacter) {
    // Byte 0 is drawn as a blank, which reads back as the blank's own byte 32.
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(0)), std::optional<unsigned char>(32));
    for (int byte = 1; byte < 256; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(b)), std::optional<unsigned char>(b)) << byte;
        const std::string text(1, static_cast<char>(b));
        EXPECT_EQ(utf8ToCp437(cp437ToUtf8(text)), text) << byte;
    }
}

TEST(Cp437, TypedUtf8BecomesCodePageBytes) {
    struct Case {
        std::string typed;
        std::string bytes;
    };
    const Case cases[] = {
        {"Smith", "Smith"},
        {"\x01\x1F", "\x01\x1F"},                  // control characters typed as they are
        {"Jos\xC3\xA9", "Jos\x82"},                // two bytes: e acute
        {"\xE2\x96\x91\xE2\x98\xBA", "\xB0\x01"},  // three bytes: a shade and a face
        {"\xC2\xA0", "\xFF"},                      // the no-break space, byte 255
        {"a\xF0\x9F\x98\x80z", "az"},              // four bytes, no code page form: dropped
        {"\xE2\x82\xAC 5", " 5"},                  // the euro sign has no form either
        {"\xC2\xA9", ""},                          // nor has the copyright sign
        {"\x80", "\x80"},                          // a lone continuation byte is kept
        {"\xFF\xFE", "\xFF\xFE"},                  // bytes never found in UTF-8 are kept
        {"\xC3"
         "A",
         "\xC3"
         "A"},                             // a lead byte without its continuation
        {"ab\xC3", "ab\xC3"},              // cut off after the lead byte
        {"\xE2\x96", "\xE2\x96"},          // three-byte character cut after two
        {"\xF0\x9F\x98", "\xF0\x9F\x98"},  // four-byte character cut after three
        {std::string("a\xC0\x80"
                     "b"),
         "a\xC0\x80"
         "b"},                             // an overlong 0 byte is kept raw, never 0
        {"\xE0\x80\xA9", "\xE0\x80\xA9"},  // an overlong ')' is kept raw too
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8ToCp437(c.typed), c.bytes) << c.typed;
}

TEST(Cp437, AQuotedCharacterWithoutACodePageFormShowsAsItsCodePoint) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"\xE2\x82\xAC"
         "5",
         "<U+20AC>5"},
        {"Jos\xC3\xA9 \xC2\xA9", "Jos\x82 <U+00A9>"},
        {"a\xF0\x9F\x98\x80z", "a<U+1F600>z"},
        {"\xFF\xC3"
         "A",
         "\xFF\xC3"
         "A"},  // bytes that are no UTF-8 are kept
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8ToCp437Shown(c.text), c.shown) << c.text;
}

TEST(Cp437, Utf8EncodingOfOneToFourBytes) {
    struct Case {
        char32_t character;
        std::string utf8;
    };
    const Case cases[] = {
        {U'A', "A"},
        {U'\u007F', "\x7F"},
        {U'\u0080', "\xC2\x80"},
        {U'\u07FF', "\xDF\xBF"},
        {U'\u0800', "\xE0\xA0\x80"},
        {U'\uFFFD', "\xEF\xBF\xBD"},
        {U'\U00010000', "\xF0\x90\x80\x80"},
        {U'\U0001F600', "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(encodeUtf8(c.character), c.utf8) << static_cast<unsigned long>(c.character);
}
