// Code page 437 spelt in a terminal's character set, and typed bytes of that set taken back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/charset.h"

using namespace varnok;

namespace {

const std::string NAME_BYTES = "Tom\xA0s R\x81\x81"
                               "d\x01\x7F\xFF";  // á, ü, ☺, ⌂ and a no-break space

// Everything the decoder made of bytes fed one by one: characters as themselves, a dropped
// sequence as "<drop>", a refused byte as "<refuse>".
std::vector<std::string> decodedEvents(const Charset& charset, const std::string& bytes) {
    InputDecoder decoder{charset, {}};
    std::vector<std::string> events;
    for (char byte : bytes) {
        DecodedByte decoded = decodeByte(decoder, static_cast<unsigned char>(byte));
        if (decoded.droppedSequence)
            events.emplace_back("<drop>");
        if (decoded.refused)
            events.emplace_back("<refuse>");
        if (decoded.character)
            events.push_back("U+" + std::to_string(static_cast<unsigned long>(*decoded.character)));
    }
    return events;
}

}  // namespace

TEST(Charset, CodePageTextIsSpeltWithTheGlyphsTheSetHasAndAQuestionMarkForTheRest) {
    struct Case {
        const char* set;
        std::string shown;
    };
    const Case cases[] = {
        {"UTF-8", "Tom\xC3\xA1s R\xC3\xBC\xC3\xBC"
                  "d\xE2\x98\xBA\xE2\x8C\x82\xC2\xA0"},
        {"ISO-8859-1", "Tom\xE1s R\xFC\xFC"
                       "d??\xA0"},
        {"ANSI_X3.4-1968", "Tom?s R??d???"},
        {"NO-SUCH-SET", "Tom?s R??d???"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp437ToCharset(charsetNamed(c.set), NAME_BYTES), c.shown) << c.set;
}

TEST(Charset, TextOfTheSetBecomesCodePageBytesOrIsRefusedWhole) {
    struct Case {
        const char* set;
        std::string text;
        std::optional<std::string> cp437;
    };
    const Case cases[] = {
        {"UTF-8", "Tom\xC3\xA1s \xE2\x98\xBA", "Tom\xA0s \x01"},
        {"ISO-8859-1",
         "Tom\xE1s R\xFC\xFC"
         "d\xA0",
         "Tom\xA0s R\x81\x81"
         "d\xFF"},
        {"UTF-8", "Tom\xE1s", std::nullopt},           // a Latin-1 byte is no UTF-8
        {"UTF-8", "Tom\xC3", std::nullopt},            // a character cut short
        {"ISO-8859-1", "\xA4", std::nullopt},          // the currency sign has no code page 437 form
        {"ANSI_X3.4-1968", "Tom\xE1s", std::nullopt},  // ASCII takes no byte above 127
        {"ANSI_X3.4-1968", "Tomas", "Tomas"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(charsetToCp437(charsetNamed(c.set), c.text), c.cp437) << c.set << " " << c.text;
}

TEST(Charset, AQuotedCharacterWithoutACodePageFormShowsAsItsCodePointAndTheRestAsGiven) {
    struct Case {
        const char* set;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"UTF-8",
         "name=\xE2\x82\xAC"
         "5",
         "name=<U+20AC>5"},
        {"UTF-8", "Kr\xC3\xBCger \xE2\x98\xBA\x1B", "Kr\xC3\xBCger \xE2\x98\xBA\x1B"},  // each has a form
        {"UTF-8", "a\xF0\x9F\x98\x80z", "a<U+1F600>z"},
        {"UTF-8", "\xE9t\xC3", "\xE9t\xC3"},  // no character of the set: kept as given
        {"UTF-8",
         "\xE2\x82"
         "5",
         "\xE2\x82"
         "5"},  // a character broken off
        {"ISO-8859-15",
         "\xA4"
         "5 \xE9",
         "<U+20AC>5 \xE9"},  // the euro sign of that set
        {"ANSI_X3.4-1968",
         "\xE2\x82\xAC"
         "5",
         "\xE2\x82\xAC"
         "5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withCodePointsShown(c.text, charsetNamed(c.set)), c.shown) << c.set << " " << c.text;
}

TEST(Charset, NoControlOfTheSetReachesTheTerminal) {
    struct Case {
        const char* set;
        std::string line;
        std::string shown;
    };
    const Case cases[] = {
        // ESC, BEL and a line end as code page 437's arrow, bullet and inverse circle.
        {"UTF-8", "x\x1B]2;PWNED\x07\x1B[31m\nY", "x\xE2\x86\x90]2;PWNED\xE2\x80\xA2\xE2\x86\x90[31m\xE2\x97\x99Y"},
        {"UTF-8", "u\xC2\x9Bv \xC2\x85\x7F", "u<U+009B>v <U+0085>\xE2\x8C\x82"},
        {"UTF-8", "caf\xC3\xA9\xC2\xA0\x9B\xE9", "caf\xC3\xA9\xC2\xA0<U+009B>\xE9"},  // a stray 0x9B, and Latin-1
        {"ISO-8859-1", "u\x9Bv\xE9\x1B", "u<U+009B>v\xE9?"},                          // the set has no arrow
        {"ANSI_X3.4-1968", "\x9B\xC3\xA9", "<U+009B>\xC3\xA9"},
        {"KOI8-R", "\x9B", "\x9B"},  // a letter of that set
    };
    for (const Case& c : cases)
        EXPECT_EQ(withoutControlBytes(c.line, charsetNamed(c.set)), c.shown) << c.set << " " << c.line;
}

TEST(Charset, ABrokenSequenceIsDroppedOnceAndTheByteThatBrokeItIsTakenOnItsOwn) {
    struct Case {
        const char* set;
        std::string bytes;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"UTF-8", "\xE9\r", {"<drop>", "U+13"}},         // Latin-1 é then Enter
        {"UTF-8", "\xE9\x03", {"<drop>", "U+3"}},        // Ctrl-C acts
        {"UTF-8", "\xE9\xC3\xA9", {"<drop>", "U+233"}},  // then a whole é
        {"UTF-8",
         "\x80"
         "a",
         {"<refuse>", "U+97"}},  // a stray continuation byte
        {"UTF-8", "\xE9\xFF", {"<drop>", "<refuse>"}},
        {"UTF-8", "\xC0\x80", {"<refuse>", "<refuse>"}},  // an overlong 0 byte
        {"UTF-8", "\xE2\x98\xBA", {"U+9786"}},
        {"ISO-8859-1", "\xE9\r", {"U+233", "U+13"}},
        {"ANSI_X3.4-1968", "\xE9\r", {"<refuse>", "U+13"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodedEvents(charsetNamed(c.set), c.bytes), c.events) << c.set;
}

TEST(Charset, AKeyThatIsNoByteDropsAnUnfinishedCharacter) {
    Charset utf8 = charsetNamed("UTF-8");
    InputDecoder decoder{utf8, {}};
    EXPECT_FALSE(dropUnfinished(decoder));
    decodeByte(decoder, 0xC3);
    EXPECT_TRUE(dropUnfinished(decoder));
    EXPECT_TRUE(decodeByte(decoder, 0xA9).refused);
}

// UTF-8 is spelt and decoded by hand; iconv's answers are what it must give.
TEST(Charset, Utf8ByHandSpellsAndDecodesAsIconvDoes) {
    const Charset byHand = charsetNamed("UTF-8");
    const Charset throughIconv = iconvCharsetNamed("UTF-8");
    ASSERT_EQ(byHand.toUnicode, nullptr);
    ASSERT_NE(throughIconv.toUnicode, nullptr);
    for (std::size_t byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(byHand.glyphs[byte], throughIconv.glyphs[byte]) << byte;
        EXPECT_EQ(byHand.spelt[byte], throughIconv.spelt[byte]) << byte;
    }
    // Every sequence of one and two bytes; for three and four, every lead byte from 0xC0 with
    // following bytes on each side of the bounds of the continuation ranges.
    std::vector<std::string> sequences;
    for (int first = 0; first < 256; ++first)
        for (int second = -1; second < 256; ++second) {
            std::string bytes(1, static_cast<char>(first));
            if (second >= 0)
                bytes += static_cast<char>(second);
            sequences.push_back(bytes);
        }
    const std::string edges = "\x00\x41\x7F\x80\x8F\x90\x9F\xA0\xBF\xC0\xC3\xE2\xF0\xFF";
    for (int lead = 0xC0; lead < 256; ++lead)
        for (char second : std::string(edges.data(), 14))
            for (char third : std::string(edges.data(), 14)) {
                const std::string three{static_cast<char>(lead), second, third};
                sequences.push_back(three);
                for (char fourth : std::string(edges.data(), 14))
                    sequences.push_back(three + fourth);
            }
    // The old five- and six-byte forms, which iconv reads to their end before it refuses them.
    for (int lead = 0xF8; lead < 0xFE; ++lead)
        for (char filler : {'\x80', '\xBF'})
            for (char last : std::string(edges.data(), 14))
                sequences.push_back(static_cast<char>(lead) + std::string(lead < 0xFC ? 3 : 4, filler) + last);
    for (const std::string& bytes : sequences) {
        InputDecoder handDecoder{byHand, {}};
        InputDecoder iconvDecoder{throughIconv, {}};
        for (char byte : bytes) {
            const DecodedByte hand = decodeByte(handDecoder, static_cast<unsigned char>(byte));
            const DecodedByte iconv = decodeByte(iconvDecoder, static_cast<unsigned char>(byte));
            ASSERT_EQ(hand.droppedSequence, iconv.droppedSequence) << testing::PrintToString(bytes);
            ASSERT_EQ(hand.refused, iconv.refused) << testing::PrintToString(bytes);
            ASSERT_EQ(hand.character, iconv.character) << testing::PrintToString(bytes);
        }
        ASSERT_EQ(handDecoder.unfinished, iconvDecoder.unfinished) << testing::PrintToString(bytes);
    }
}
