// diff of the real program against JSON in the form of dump, and what it makes of a file that is
// neither that nor a roster.
#include <gtest/gtest.h>

#include "support/binary_run.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

// The slot the tests change (shown as 2): a major with 5 DFCs.
constexpr int SLOT = 1;

// Each test starts with its own folder and with roster in memory equal to roster.dat on disk. The
// two part as soon as a test runs set or apply, which change only the file, or edits roster, which
// needs another write before the program sees it.
struct DiffJsonRun : ::testing::Test {
    TempFolder folder;
    std::string roster = noiseRoster(23);

    void SetUp() override {
        // The byte 0x81 is ü in the DOS code page, while the JSON in these tests spells it as the
        // two UTF-8 bytes C3 BC. Rank 8 is shown as MAJ, and the second medal count is that of
        // DFC.
        setPilotName(roster, SLOT, "Kr\x81ger");
        setSlotByte(roster, SLOT, RANK_OFFSET, 8);
        setSlotByte(roster, SLOT, MEDALS_OFFSET + 1, 5);
        writeFileBytes(folder / "roster.dat", roster);
    }
    // Standard input is empty here. The locale decides how names are printed: under "C" an ü comes
    // out as "?".
    BinaryRun run(const std::vector<std::string>& arguments, const std::string& locale = "C.UTF-8") const {
        return runBinary(folder.dir, "", arguments, {"LC_ALL=" + locale});
    }
    void writeOther(const std::string& bytes) const { writeFileBytes(folder / "other", bytes); }
};

TEST_F(DiffJsonRun, ADumpShowsWhatChangedSinceInTheOrderOfAGameSession) {
    const BinaryRun dump = run({"dump"});
    ASSERT_EQ(dump.status, 0);
    writeOther(dump.output);
    const BinaryRun same = run({"diff", "other"});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.output, "");
    EXPECT_EQ(same.errors, "");

    // Only roster.dat changes, so the dump written to other now holds the older values. The diff
    // reads from the file named to the roster: MAJ -> 1LT and 5 -> 3. The status is 0 for no
    // difference, 1 for differences and 2 for trouble.
    ASSERT_EQ(run({"set", "2", "rank=1LT", "medals.DFC=3"}).status, 0);
    const BinaryRun changed = run({"diff", "other"});
    EXPECT_EQ(changed.status, 1);
    EXPECT_EQ(changed.errors, "");
    EXPECT_EQ(changed.output, "slot 2 rank: \"MAJ\" -> \"1LT\"\n"
                              "slot 2 medals.DFC: 5 -> 3\n");
}

TEST_F(DiffJsonRun, APartialJsonComparesOnlyTheFieldsItHolds) {
    // Slot 1's rank and slot 2's missions differ from the roster, but the JSON does not hold them.
    ASSERT_EQ(run({"set", "1", "rank=1LT"}).status, 0);
    ASSERT_EQ(run({"set", "2", "missions=42"}).status, 0);
    // The blank line and spaces before the brace must not keep the file from being taken as JSON.
    // The rank "maj" equals MAJ in any case of letters, so it gives no line; only the name and the
    // DFC count do.
    writeOther("\n  {\"pilots\": [{\"slot\": 2, \"name\": \"Kr\xc3\xbcmel\", \"rank\": \"maj\",\n"
               "                \"medals\": {\"DFC\": 7}}]}\n");
    const BinaryRun diff = run({"diff", "other"}, "C");
    EXPECT_EQ(diff.status, 1);
    EXPECT_EQ(diff.errors, "");
    EXPECT_EQ(diff.output, "slot 2 name: \"Kr?mel\" -> \"Kr?ger\"\n"
                           "slot 2 medals.DFC: 7 -> 5\n");

    // Slot 4 is named without any field, so nothing of it is compared, and slot 2's only field
    // agrees with the roster.
    writeOther(R"({"pilots": [{"slot": 2, "medals": {"DFC": 5}}, {"slot": 4}]})");
    const BinaryRun same = run({"diff", "other"});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.output, "");
}

TEST_F(DiffJsonRun, OnlyAFileOfTheRostersSizeIsComparedAsARoster) {
    std::string other = roster;
    setSlotByte(other, SLOT, MEDALS_OFFSET + 1, 9);
    struct Case {
        std::string bytes;
        int status;
        std::string output;
    };
    // Only the first case has the roster's exact size, so its 9 is compared with the 5 on disk.
    // One byte more or a shorter file is refused, and so is the text that holds JSON but begins
    // with "#", as does the empty file.
    const std::vector<Case> cases = {
        {other, 1, "slot 2 medals.DFC: 9 -> 5\n"},
        {other + "\n", 2, ""},
        {other.substr(0, 1000), 2, ""},
        {"# Notes\n\nKeep the pilots' JSON {\"pilots\": [...]} in git.\n", 2, ""},
        {"", 2, ""},
    };
    for (const Case& c : cases) {
        writeOther(c.bytes);
        const BinaryRun diff = run({"diff", "other"});
        EXPECT_EQ(diff.status, c.status) << c.bytes.size();
        EXPECT_EQ(diff.output, c.output) << c.bytes.size();
        // The message is expected for each refused case and ends with that file's own size, for
        // example 1000 for the cut roster.
        EXPECT_EQ(diff.errors, c.status == 1 ? ""
                                             : "varnok-roster: diff: other: is neither JSON in the form of dump, "
                                               "which begins with {, nor a roster, which has the size of "
                                               "./roster.dat (1740 bytes, not " +
                                                   std::to_string(c.bytes.size()) + ")\n")
            << c.bytes.size();
    }
}

TEST_F(DiffJsonRun, JsonHoldsValuesSoOnlyAPhoenixCountItChangesDiffers) {
    // Slot 2's phoenix bytes are 0, 1, 2, 3: no phoenixes. apply writes nothing for a count of 0
    // there, and a count of 0 over 5 phoenixes clears all four bytes, told as the count.
    for (int at = 0; at < PHOENIX_FIELD_SIZE; ++at)
        setSlotByte(roster, SLOT, PHOENIX_OFFSET + at, static_cast<std::uint8_t>(at));
    // SetUp wrote the roster before the phoenix bytes were changed, so the file has to be written
    // again.
    writeFileBytes(folder / "roster.dat", roster);
    writeOther(R"({"pilots": [{"slot": 2, "phoenixes": 0}]})");
    const BinaryRun same = run({"diff", "other"});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.output, "");

    // The four bytes are now 251, 1, 2, 3, which the program counts as 5 phoenixes, so the JSON's
    // 0 differs from the roster.
    setSlotByte(roster, SLOT, PHOENIX_OFFSET, 251);
    writeFileBytes(folder / "roster.dat", roster);
    const BinaryRun changed = run({"diff", "other"});
    EXPECT_EQ(changed.status, 1);
    EXPECT_EQ(changed.output, "slot 2 phoenixes: 0 -> 5\n");
}

TEST_F(DiffJsonRun, JsonThatApplyRefusesIsTroubleWithApplysMessage) {
    // In turn: JSON that breaks off, an unknown field, a count too large for a byte, an unknown
    // rank, a slot given twice, pilots that is not a list, and a name with a euro sign.
    const std::vector<std::string> refused = {
        R"({"pilots": [{"slot": 2, "rank": )",
        R"({"pilots": [{"slot": 2, "rnak": "MAJ"}]})",
        R"({"pilots": [{"slot": 2, "medals": {"DFC": 300}}]})",
        R"({"pilots": [{"slot": 2, "rank": "General"}]})",
        R"({"pilots": [{"slot": 2}, {"slot": 2}]})",
        R"({"pilots": {"slot": 2}})",
        "{\"pilots\": [{\"slot\": 2, \"name\": \"Kr\xc3\xbcmel \xe2\x82\xac\"}]}",
    };
    for (const std::string& json : refused) {
        writeOther(json);
        // Both commands run in one locale so that their messages can be compared. A refused apply
        // must leave roster.dat as it was, which the check after the loop confirms for the whole
        // list.
        const BinaryRun apply = run({"apply", "other"}, "C");
        const BinaryRun diff = run({"diff", "other"}, "C");
        ASSERT_EQ(apply.status, 1) << json;
        ASSERT_TRUE(apply.errors.starts_with("varnok-roster: apply: ")) << apply.errors;
        // A refusal is 1 for apply but 2 for diff, where 1 already means that differences were
        // found.
        EXPECT_EQ(diff.status, 2) << json;
        EXPECT_EQ(diff.output, "") << json;
        // Past the command's name the two messages must be the same, so apply's prefix is cut off
        // and diff's put in its place. The assertion on the prefix above keeps the cut in the
        // right place.
        EXPECT_EQ(diff.errors,
                  "varnok-roster: diff: " + apply.errors.substr(std::string("varnok-roster: apply: ").size()))
            << json;
    }
    EXPECT_EQ(readFileBytes(folder / "roster.dat"), roster);
}

}  // namespace

TEST_F(DiffJsonRun, AScriptPipesItsJsonAndRostersInAsFilesOrStandardInput) {
    const BinaryRun dump = run({"dump", "2"});
    ASSERT_EQ(dump.status, 0);
    writeFileBytes(folder / "pilots.json", dump.output);
    writeFileBytes(folder / "copy.dat", roster);
    // The pilot's rank alone: the first "MAJ" in the file.
    const std::string toCaptain = "sed '0,/\"MAJ\"/s//\"CPT\"/' pilots.json";
    // The edited JSON is the side before the arrow, and the roster on disk still says MAJ.
    const std::string rankLine = "slot 2 rank: \"CPT\" -> \"MAJ\"\n";
    struct Case {
        std::string line;
        int status;
        std::string output;
    };
    // A path from <( ) and the fifo are pipes, so their size cannot be known before they are read,
    // yet JSON and a whole roster must both work. The fifo's writer runs in the background because
    // opening it waits for a reader, and s keeps diff's status past the rm.
    const Case cases[] = {
        {"\"$VARNOK\" diff <(cat pilots.json)", 0, ""},
        {"cat pilots.json | \"$VARNOK\" diff -", 0, ""},
        {toCaptain + " | \"$VARNOK\" diff -", 1, rankLine},
        {"\"$VARNOK\" diff <(" + toCaptain + ")", 1, rankLine},
        {"cat copy.dat | \"$VARNOK\" diff -", 0, ""},
        {"mkfifo fifo && { " + toCaptain + " >fifo & } && \"$VARNOK\" diff fifo; s=$?; rm fifo; exit $s", 1, rankLine},
    };
    for (const Case& c : cases) {
        const BinaryRun piped = runBashLine(folder.dir, c.line);
        EXPECT_EQ(piped.status, c.status) << c.line << piped.errors;
        EXPECT_EQ(piped.output, c.output) << c.line;
        EXPECT_EQ(piped.errors, "") << c.line;
    }
    // Not JSON, through a pipe: a roster only at roster.dat's size, as for a file.
    const BinaryRun shortRoster = runBashLine(folder.dir, "echo hello | \"$VARNOK\" diff -");
    // The word and its line end make the 6 bytes the message names.
    EXPECT_EQ(shortRoster.status, 2);
    EXPECT_EQ(shortRoster.errors, "varnok-roster: diff: standard input: is neither JSON in the form of dump, which "
                                  "begins with {, nor a roster, which has the size of ./roster.dat (" +
                                      std::to_string(roster.size()) + " bytes, not 6)\n");

    // The cases above only read, so this is the first change to roster.dat. Afterwards
    // pilots.json, which still says MAJ, is the older side and the arrow turns round.
    const BinaryRun applied = runBashLine(folder.dir, "\"$VARNOK\" apply <(" + toCaptain + ")");
    EXPECT_EQ(applied.status, 0) << applied.errors;
    EXPECT_EQ(run({"diff", "pilots.json"}).output, "slot 2 rank: \"MAJ\" -> \"CPT\"\n");
}
