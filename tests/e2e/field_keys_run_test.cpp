// The keys as the real program tells them and takes them: the keys and schema commands, keys in
// any case for set, and labels in their JSON form or any other case and padding.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "roster/pilot_fields.h"
#include "support/binary_run.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

// A game folder holding a roster, and the commands run in it.
struct FieldKeysRun : ::testing::Test {
    // Each test gets its own folder, because GoogleTest builds a new fixture object for every
    // test.
    TempFolder folder;
    // The expected bytes of the file. A test makes in this copy the same change it asks of the
    // program and then compares the two whole, so a stray change to any other byte fails too.
    std::string roster = noiseRoster(8);

    void SetUp() override { writeFileBytes(folder / "roster.dat", roster); }
    BinaryRun run(const std::vector<std::string>& arguments, const std::string& input = "") const {
        return runBinary(folder.dir, input, arguments);
    }
    std::string onDisk() const { return readFileBytes(folder / "roster.dat"); }
};

}  // namespace

// The two commands treat the case of a key differently: set finds medals.DFC from medals.dfc,
// while apply refuses the same spelling and only suggests the right one.
TEST_F(FieldKeysRun, SetTakesAKeyInAnyCaseAndApplyTakesKeysAsDumpWritesThem) {
    const BinaryRun set = run({"set", "2", "medals.dfc=1", "WINGMEN.b.Name=Rook"});
    EXPECT_EQ(set.status, 0) << set.errors;
    // The helpers count slots and wingmen from 0 and the commands count slots from 1, so slot 2 is
    // index 1 here and wingman b is 1.
    setSlotByte(roster, 1, MEDALS_OFFSET + 1, 1);
    setWingmanName(roster, 1, 1, "Rook");
    EXPECT_EQ(onDisk(), roster);

    const BinaryRun apply = run({"apply"}, R"({"pilots": [{"slot": 2, "medals": {"dfc": 2}}]})");
    EXPECT_EQ(apply.status, 1);
    EXPECT_EQ(apply.errors, "varnok-roster: apply: slot 2 medals.dfc=2: unknown key\n"
                            "  did you mean medals.DFC?\n"
                            "  'varnok-roster keys' lists every key\n");
    // The copy still holds the 1 that set stored, so this also shows that the refused 2 never
    // reached the file.
    EXPECT_EQ(onDisk(), roster);
}

TEST_F(FieldKeysRun, LabelsAreTakenInTheirJsonFormAndInAnyCaseAndPadding) {
    // The rank has a trailing space, and the face has a leading space, a run of spaces inside and
    // capitals. All of it must be ignored when the label is looked up.
    const BinaryRun apply = run(
        {"apply"},
        R"({"pilots": [{"slot": 3, "rank": "bg ", "wingmen": {"A": {"face": " FORWARD in cockpit      moustache"}}}]})");
    EXPECT_EQ(apply.status, 0) << apply.errors;
    // The second command writes another slot, so one comparison of the file below covers both ways
    // of giving labels.
    ASSERT_EQ(run({"set", "4", "rank=BG", "wingmen.A.face=forward in cockpit moustache,glasses"}).status, 0);
    setSlotByte(roster, 2, RANK_OFFSET, 11);
    setWingmanByte(roster, 2, 0, WINGMAN_FACE_OFFSET, 5);
    setSlotByte(roster, 3, RANK_OFFSET, 11);
    // The stored code is not the label's place in the schema's list: this label is stored as 12
    // but stands at index 9 there.
    setWingmanByte(roster, 3, 0, WINGMAN_FACE_OFFSET, 12);
    EXPECT_EQ(onDisk(), roster);
    // dump writes the label in its own spelling, whatever case and padding it was given in.
    const nlohmann::json dumped = nlohmann::json::parse(run({"dump", "3"}).output);
    EXPECT_EQ(dumped["pilots"][0]["rank"], "BG");
    EXPECT_EQ(dumped["pilots"][0]["wingmen"]["A"]["face"], "forward in cockpit moustache");
}

TEST_F(FieldKeysRun, KeysListEveryKeyWithWhatItTakes) {
    const BinaryRun keys = run({"keys"});
    EXPECT_EQ(keys.status, 0);
    EXPECT_EQ(keys.errors, "");
    EXPECT_TRUE(keys.output.starts_with("name: text, at most 25 characters\n"
                                        "squadronName: text, at most 30 characters\n"
                                        "rank: label, one of:\n"
                                        "  \"WOC\"\n"))
        << keys.output;
    // Finding these lines as one piece shows that BG ends the rank labels and that insignia
    // follows directly, with nothing between them.
    EXPECT_NE(keys.output.find("\n  \"BG\"\ninsignia: label, one of:\n"), std::string::npos);
    EXPECT_NE(keys.output.find("\nmissions: number, 0 to 99\n"), std::string::npos);
    // The line end before a key keeps it from matching the tail of a longer dotted key. The key
    // name opens the output, so no line end comes before it; its line is checked by the
    // starts_with above.
    for (std::string_view key : fieldKeys())
        EXPECT_NE(keys.output.find("\n" + std::string(key) + ": "), key == "name" ? 0 : std::string::npos) << key;
    // An alias that gives every command -C serves keys and schema too.
    for (const char* command : {"keys", "schema"}) {
        const BinaryRun aliased = run({"-C", ".", command});
        EXPECT_EQ(aliased.status, 0) << aliased.errors;
        EXPECT_EQ(aliased.output, run({command}).output);
    }
}

TEST_F(FieldKeysRun, SchemaIsOfDumpsFormWithTheRangesTheFileHolds) {
    const BinaryRun schema = run({"schema"});
    EXPECT_EQ(schema.status, 0);
    const nlohmann::json json = nlohmann::json::parse(schema.output);
    EXPECT_EQ(json["$schema"], "https://json-schema.org/draft/2020-12/schema");
    EXPECT_EQ(json["required"], nlohmann::json::array({"pilots"}));
    const nlohmann::json& pilot = json["properties"]["pilots"]["items"];
    const nlohmann::json& wingman = pilot["properties"]["wingmen"]["properties"]["A"];
    // With additionalProperties false at these four levels, a validator reports a misspelt key
    // instead of passing over it.
    for (const nlohmann::json* object : {&json, &pilot, &pilot["properties"]["medals"], &wingman})
        EXPECT_EQ((*object)["additionalProperties"], false);
    // Only the slot is required, so a document that changes a single field of a pilot is valid.
    EXPECT_EQ(pilot["required"], nlohmann::json::array({"slot"}));
    EXPECT_EQ(pilot["properties"]["campaigns"]["maximum"], 655);
    EXPECT_EQ(pilot["properties"]["name"]["maxLength"], 25);
    // A face is one of two things: a known label from the enum, or a text that carries the number
    // of a code without a label.
    const nlohmann::json& face = wingman["properties"]["face"]["anyOf"];
    EXPECT_EQ(face[0]["enum"].size(), 17u);
    EXPECT_EQ(face[0]["enum"][9], "forward in cockpit moustache,glasses");
    // The 30 face codes, 0 to 29, are in the table.
    EXPECT_EQ(face[1]["pattern"], "^unknown code ([3-9][0-9]|1[0-9]{2}|2([0-4][0-9]|5[0-5]))$");
    const std::string description = json["description"];
    for (const char* said : {"mission word", "stored value", "any case and padding"})
        EXPECT_NE(description.find(said), std::string::npos) << said;
}

TEST_F(FieldKeysRun, TheScreensOtherWordingsAreTakenStoredAsTheLabelsAndListedAsAlsoTaken) {
    // These wordings differ from the labels in more than case: one has an extra word and the other
    // a different spelling. They are mixed with odd case to show that both allowances work
    // together.
    const BinaryRun set = run({"set", "2", "cpgControls=counter measures ONLY", "landings=REALISITIC"});
    EXPECT_EQ(set.status, 0) << set.errors;
    const BinaryRun apply = run({"apply"}, R"({"pilots": [{"slot": 2, "wind": "Realisitic", "visibility": "realisitic",
                                                           "flightControl": "Realisitic"}]})");
    EXPECT_EQ(apply.status, 0) << apply.errors;
    const nlohmann::json pilot = nlohmann::json::parse(run({"dump", "2"}).output)["pilots"][0];
    EXPECT_EQ(pilot["cpgControls"], "Counter Measures");
    // landings came through set and the other three through apply, so both commands must turn the
    // other wording into the label.
    for (const char* key : {"landings", "wind", "visibility", "flightControl"})
        EXPECT_EQ(pilot[key], "Realistic") << key;
    const std::string keys = run({"keys"}).output;
    EXPECT_NE(keys.find("  \"None\"\n  also taken: \"Counter Measures only\" for \"Counter Measures\"\n"),
              std::string::npos);
    EXPECT_NE(keys.find("  \"Realistic\"\n  also taken: \"Realisitic\" for \"Realistic\"\nlandings:"),
              std::string::npos);
    // The schema leaves the other wording out, although apply takes it.
    EXPECT_EQ(run({"schema"}).output.find("Realisitic"), std::string::npos);

    // A misspelling that is not one of the listed wordings is refused, even with one letter
    // missing, and the nearest label is only suggested.
    const BinaryRun typo = run({"set", "2", "wind=Realistc"});
    EXPECT_EQ(typo.status, 1);
    EXPECT_EQ(typo.errors, "varnok-roster: set: wind=Realistc: did you mean \"Realistic\"? It must be one of:\n"
                           "  \"None\", \"Realistic\"\n");
}
