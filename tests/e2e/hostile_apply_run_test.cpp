// apply given what no dump writes: numbers no field or double holds, nesting thousands deep, an
// endless or oversized input, a 0 byte, values too long or without a code page 437 form. Each ends
// in one refusal that quotes the value short, with status 1 and nothing written; none crashes. A
// fault that ends the reading ends it where it stands, whatever follows or is still to come.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "support/binary_run.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

constexpr std::size_t INPUT_MOST = 1024 * 1024;
const std::string REFUSED = "varnok-roster: apply: ";
const std::string TOO_DEEP = "the input nests objects and arrays more than 6 deep, deeper than the form of dump\n";
const std::string TOO_LARGE = "the input is larger than 1 MiB (1048576 bytes)\n";
// How long a run on an input held open may take before it counts as waiting for the input's end.
constexpr std::chrono::seconds WAITING_LIMIT{60};

std::string repeated(const std::string& text, std::size_t times) {
    std::string all;
    for (std::size_t i = 0; i < times; ++i)
        all += text;
    return all;
}

// The input giving pilot 2 one key with the raw JSON value.
std::string pilotWith(const std::string& key, const std::string& value) {
    return "{\"pilots\": [{\"slot\": 2, \"" + key + "\": " + value + "}]}";
}

std::string nested(const std::string& open, const std::string& inner, const std::string& close, std::size_t depth) {
    return repeated(open, depth) + inner + repeated(close, depth);
}

// A game folder, and apply run in it on an input written to a file.
struct HostileApply : ::testing::Test {
    TempFolder folder;
    TempFolder elsewhere;
    const std::string roster = noiseRoster(5);

    void SetUp() override { writeFileBytes(folder / "roster.dat", roster); }
    BinaryRun applyFile(const std::string& input) const {
        writeFileBytes(elsewhere / "input.json", input);
        return runBinary(folder.dir, "", {"apply", (elsewhere / "input.json").string()});
    }
    std::string onDisk() const { return readFileBytes(folder / "roster.dat"); }
};

}  // namespace

TEST_F(HostileApply, EachIsRefusedInOneShortLineAndNothingIsWritten) {
    struct Hostile {
        std::string what;
        std::string input;
        std::string refusal;  // the start of the line after "varnok-roster: apply: "
    };
    const std::string nines = repeated("9", 400);
    const std::string longName = repeated("a", 100000);
    const Hostile cases[] = {
        {"above a double", pilotWith("medals", "{\"DFC\": 1e400}"),
         "slot 2 medals.DFC=1e400: must be a whole number\n"},
        {"below a double", pilotWith("medals", "{\"DFC\": -1e400}"),
         "slot 2 medals.DFC=-1e400: must be a whole number\n"},
        {"400 digits", pilotWith("medals", "{\"DFC\": " + nines + "}"),
         "slot 2 medals.DFC=" + nines.substr(0, 64) + "...: must be 0 to 255\n"},
        {"30 digits below zero", pilotWith("missions", "-" + repeated("1", 30)),
         "slot 2 missions=-" + repeated("1", 30) + ":\n  must be 0 to 99\n"},
        {"a slot of 400 digits", "{\"pilots\": [{\"slot\": " + nines + "}]}",
         "slot " + nines.substr(0, 64) + "...: must be a slot number, 1 to 6\n"},
        {"objects 20,000 deep in a pilot", pilotWith("x", nested("{\"a\": ", "1", "}", 20000)), TOO_DEEP},
        {"arrays 100,000 deep as a value", pilotWith("name", nested("[", "", "]", 100000)), TOO_DEEP},
        {"arrays 100,000 deep as the slot", "{\"pilots\": [{\"slot\": " + nested("[", "", "]", 100000) + "}]}",
         TOO_DEEP},
        {"one level past dump's", pilotWith("wingmen", "{\"A\": {\"medals\": {\"DFC\": []}}}"), TOO_DEEP},
        {"too deep before the bound", nested("[", "", "]", 7) + std::string(INPUT_MOST, ' '), TOO_DEEP},
        {"a 0 byte before the bound", "{" + std::string(1, '\0') + std::string(INPUT_MOST, ' '),
         "the input is not JSON: byte 2 is a 0 byte\n"},
        {"arrays as a value", pilotWith("name", nested("[", "\"x\"", "]", 3)), "slot 2 name=[...]: must be a string\n"},
        {"an object as the slot", "{\"pilots\": [{\"slot\": {\"n\": [2]}}]}",
         "slot {...}: must be a slot number, 1 to 6\n"},
        {"a long name", pilotWith("name", "\"" + longName + "\""),
         "slot 2 name=\"" + longName.substr(0, 64) + "\"...: must be at most 25 characters\n"},
        {"an unclosed string", "{\"pilots\": [{\"slot\": 2, \"name\": \"" + longName, "the input is not JSON: "},
        {"a 0 byte after the document", pilotWith("name", "\"Rook\"") + std::string(1, '\0') + "garbage",
         "the input is not JSON: byte 42 is a 0 byte\n"},
        {"a character without a code page 437 form",
         pilotWith("name", "\"\xe2\x82\xac"
                           "5\""),
         "slot 2 name=\"<U+20AC>5\":\n  holds a character that code page 437 has no form for\n"},
    };
    for (const Hostile& hostile : cases) {
        SCOPED_TRACE(hostile.what);
        const BinaryRun result = applyFile(hostile.input);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.errors.starts_with(REFUSED + hostile.refusal)) << result.errors.substr(0, 400);
        EXPECT_LE(result.errors.size(), 400u);
        // The reason goes on a line of its own where the line would run past 80 columns.
        EXPECT_LE(std::count(result.errors.begin(), result.errors.end(), '\n'), 2);
        EXPECT_EQ(onDisk(), roster);
    }
}

TEST_F(HostileApply, OneMebibyteIsTakenAndABytePastItIsRefusedWithNothingMoreRead) {
    const std::string document = pilotWith("name", "\"Rook\"");
    std::string renamed = roster;
    setPilotName(renamed, 1, "Rook");
    for (bool fromStandardInput : {false, true}) {
        for (std::size_t size : {INPUT_MOST, INPUT_MOST + 1}) {
            SCOPED_TRACE(std::to_string(size) + (fromStandardInput ? " on standard input" : " in a file"));
            writeFileBytes(folder / "roster.dat", roster);
            writeFileBytes(elsewhere / "input.json", document + std::string(size - document.size(), ' '));
            BinaryRun result;
            off_t read = 0;
            if (fromStandardInput) {
                // The input shares its offset with the descriptor kept here, which shows how far
                // the program read.
                const int input = ::open((elsewhere / "input.json").c_str(), O_RDONLY);
                ASSERT_TRUE(input > 2 && input < 10) << input;
                result = runBinaryRedirected(folder.dir, "<&" + std::to_string(input), "apply");
                read = ::lseek(input, 0, SEEK_CUR);
                ::close(input);
            } else {
                result = runBinary(folder.dir, "", {"apply", (elsewhere / "input.json").string()});
            }
            if (size == INPUT_MOST) {
                EXPECT_EQ(result.status, 0);
                EXPECT_EQ(result.errors, "");
                EXPECT_EQ(onDisk(), renamed);
            } else {
                EXPECT_EQ(result.status, 1);
                EXPECT_EQ(result.errors, REFUSED + TOO_LARGE);
                EXPECT_EQ(onDisk(), roster);
            }
            if (fromStandardInput) {
                EXPECT_EQ(read, static_cast<off_t>(size));
            }
        }
    }
}

TEST_F(HostileApply, AnEndlessInputIsReadOnlyUpToTheBound) {
    // Without the bound the run would fill the memory, or be killed as waiting.
    const BinaryRun endless = runBinaryOnOpenInput(folder.dir, "", " ", {"apply"}, WAITING_LIMIT);
    EXPECT_EQ(endless.signal, 0);
    EXPECT_EQ(endless.status, 1);
    EXPECT_EQ(endless.errors, REFUSED + TOO_LARGE);
    const BinaryRun zeros = runBinaryRedirected(folder.dir, "</dev/zero", "apply");
    EXPECT_EQ(zeros.status, 1);
    EXPECT_EQ(zeros.errors, REFUSED + "the input is not JSON: byte 1 is a 0 byte\n");
    // A file that is no regular file is not read at all.
    const BinaryRun device = runBinary(folder.dir, "", {"apply", "/dev/zero"});
    EXPECT_EQ(device.status, 3);
    EXPECT_EQ(device.errors, REFUSED + "cannot read /dev/zero: it is not a regular file\n");
    EXPECT_EQ(onDisk(), roster);
}

TEST_F(HostileApply, AFaultEndsTheReadingWithoutWaitingForTheRestOfTheInput) {
    struct Cut {
        std::string what;
        std::string start;    // written at once
        std::string endless;  // then written for as long as the program reads; nothing when empty
        std::string refusal;  // the start of the line after "varnok-roster: apply: "
    };
    const Cut cuts[] = {
        {"nesting too deep", "[[[[[[[", "", TOO_DEEP},
        {"an endless stream of [", "", "[", TOO_DEEP},
        {"an endless stream of objects", "", "{\"a\": ", TOO_DEEP},
        // An object holds keys: { after { is not JSON, before it nests too deep.
        {"an endless stream of {", "", "{\n", "the input is not JSON: line 1, column 1:\n  unexpected '{'"},
        {"a key given twice", "{\"pilots\": [], \"pilots\"", "", "the key \"pilots\" is given twice in one object\n"},
        {"a field's number too large for a double", "{\"pilots\": [{\"slot\": 2, \"medals\": {\"DFC\": 1e400}", "",
         "slot 2 medals.DFC=1e400: must be a whole number\n"},
        {"a number too large for a double", "[1e400,", "", "the number 1e400 is too large to read\n"},
        {"a 0 byte", "{" + std::string(1, '\0'), "", "the input is not JSON: byte 2 is a 0 byte\n"},
        {"no JSON", "{\"pilots\": x", "", "the input is not JSON: "},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.what);
        const BinaryRun result = runBinaryOnOpenInput(folder.dir, cut.start, cut.endless, {"apply"}, WAITING_LIMIT);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.errors.starts_with(REFUSED + cut.refusal)) << result.errors.substr(0, 400);
        EXPECT_EQ(onDisk(), roster);
    }
}
