// The roster commands' own parts in the test process: JSON turned into edits, edits written into a
// roster, and two rosters told apart, without starting the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_refusal.h"
#include "commands/field_changes.h"
#include "commands/pilot_json.h"
#include "commands/roster_diff.h"
#include "roster/roster_slots.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

// A noise roster in a folder of its own, and its bytes as a command reads them.
struct CommandsInProcess : ::testing::Test {
    // Members are made in the order they stand in: folder has to come before game, which is built
    // from its path.
    TempFolder folder;
    GameFolder game = gameFolderAt(folder.dir);
    std::string original = noiseRoster(41);

    void SetUp() override { writeFileBytes(folder / "roster.dat", original); }
    RosterBytes bytesOf(const std::string& roster) const {
        return RosterBytes{"roster.dat", std::vector<std::uint8_t>(roster.begin(), roster.end())};
    }
    // Gives the refusal's message, or an empty string when the JSON is accepted. The edits are
    // dropped, and any other exception goes on to fail the test.
    std::string refusalOf(std::string_view json) const {
        try {
            editsFromJson(json);
        } catch (const CommandRefusal& refusal) {
            return refusal.what();
        }
        return "";
    }
};

}  // namespace

TEST_F(CommandsInProcess, ADumpTakenBackChangesNoByteAndAnEditWritesOnlyItsField) {
    // The list counts slots from 0, while the JSON counts them from 1.
    const std::vector<SlotEdit> same = editsFromJson(pilotsJson(bytesOf(original), {0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(same.size(), 6U);
    // Edits equal to what the roster holds make no backup either, so the backup checked further
    // down comes from the second write.
    EXPECT_EQ(writeEdits(game, same, false), "");
    EXPECT_TRUE(readFileBytes(folder / "roster.dat") == original);
    EXPECT_FALSE(std::filesystem::exists(folder / "roster.dat.bak"));

    writeEdits(game, editsFromJson(R"({"pilots": [{"slot": 3, "medals": {"DFC": 9}, "lastScore": 4321}]})"), false);
    std::string expected = original;
    // Slot 3 of the JSON is index 2 here. Comparing the whole file with this hand-patched roster
    // shows that no other byte changed.
    setSlotByte(expected, 2, MEDALS_OFFSET + 1, 9);
    setSlotWord(expected, 2, LAST_SCORE_OFFSET, 4321);
    EXPECT_TRUE(readFileBytes(folder / "roster.dat") == expected);
    EXPECT_TRUE(readFileBytes(folder / "roster.dat.bak") == original);

    // This needs noise that holds neither 9 nor 4321 in these fields, or a line would be missing.
    // lastScore comes first although the JSON gave medals first.
    const std::vector<std::string> lines = rosterDifferences(bytesOf(original), bytesOf(expected));
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0].substr(0, 17), "slot 3 lastScore:");
    EXPECT_EQ(lines[1].substr(0, 18), "slot 3 medals.DFC:");
}

TEST_F(CommandsInProcess, JsonNotInDumpsFormIsRefusedWholeNamingTheCulprit) {
    struct Case {
        const char* json;
        const char* refusal;
    };
    // Each refusal is only a part of the message. The long name has 26 letters, one more than a
    // name may hold.
    const Case cases[] = {
        {R"({"pilots": [{"slot": 2, "rnak": "CPT"}]})", "slot 2 rnak="},
        {R"({"pilots": [{"slot": 2, "missions": "7"}]})", "must be a whole number"},
        {R"({"pilots": [{"slot": 2, "name": 7}]})", "must be a string"},
        {R"({"pilots": [{"slot": 2, "name": "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}]})", "slot 2 name="},
        {R"({"pilots": [{"slot": 2}, {"slot": 2}]})", "slot 2 is given twice"},
        {R"({"pilots": [{"slot": 7}]})", "must be a slot number, 1 to 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_NE(refusalOf(c.json).find(c.refusal), std::string::npos) << refusalOf(c.json);
    }
}

TEST_F(CommandsInProcess, JsonReadAByteAtATimeReadsAsWholeAndNothingPastAFaultThatEndsTheReading) {
    // read ends with the byte that stops the reading, so noticing a fault sooner or later moves
    // text between the two.
    struct Case {
        std::string read;  // what is read before the reading ends
        std::string rest;  // what comes after it
    };
    const std::string dump = pilotsJson(bytesOf(original), {0, 1, 2, 3, 4, 5});
    // The misspelled key is refused only once the input has ended, hence its empty rest, but a
    // repeated key already at its closing quote.
    const Case cases[] = {
        {dump, ""},
        {R"({"pilots": [{"slot": 2, "rnak": "CPT"}]})", ""},
        {"[[[[[[[", "]]]]]]]"},
        {R"({"pilots": [], "pilots")", ": []}"},
        // A number ends at the byte after it.
        {R"({"pilots": [{"slot": 2, "medals": {"DFC": 1e400})", "}]}"},
        {"{\n" + std::string(1, '\0'), "}"},
        {"{\n\"pilots\": x", "]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        const std::string json = c.read + c.rest;
        // Counts the calls for input, the one that meets the end included: the brackets, refused
        // at the seventh, take 7 calls, and the accepted dump takes its size plus 1.
        std::size_t asked = 0;
        std::string refusal;
        std::size_t edits = 0;
        try {
            // Each call gives one byte, and an empty view at the end. The min keeps the position
            // within json.size(), past which substr throws.
            edits =
                editsFromJson([&] { return std::string_view(json).substr(std::min(asked++, json.size()), 1); }).size();
        } catch (const CommandRefusal& piecewise) {
            refusal = piecewise.what();
        }
        // refusalOf reads the same text in one piece, so the message may not depend on how the
        // input was cut up.
        EXPECT_EQ(refusal, refusalOf(json));
        EXPECT_EQ(edits, refusal.empty() ? editsFromJson(json).size() : 0U);
        // The end of the input is asked for only when nothing stopped the reading.
        EXPECT_EQ(asked, c.read.size() + (refusal.empty() || c.rest.empty() ? 1 : 0));
    }
}
