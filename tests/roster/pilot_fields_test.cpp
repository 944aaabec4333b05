/*
 * Checks the table that gives each editable pilot field a key, a text form, a range and a place in
 * the slot's bytes. Most cases fill a Pilot, look up a row by its key, and read or set the field
 * through it; a set returns nothing when it takes the value and the reason when it refuses. Others
 * check the table itself: its order, its byte positions, its labels and the nearest keys to a
 * mistyped one. The mission word is tested apart, because missions and campaigns share it and
 * limit each other.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "roster/pilot_fields.h"

using namespace varnok;

namespace {

// A pilot and wingmen with a value in every field, so that each row shows what it reads.
struct Pilot {
    PilotRecord pilot;
    WingmanTable wingmen;

    // Landings, wind and visibility are not set, and the reading test expects the labels of their
    // starting values. Avoidance 5 and wingman B's rank have no label in their tables, so that the
    // unknown code texts are tried as well.
    Pilot() {
        storeName(pilot.name, "Jan Kowalski");
        storeName(pilot.squadronName, "Night Owls");
        pilot.rank = "BG ";
        pilot.insignia = "Hornet";
        pilot.status = "Active";
        pilot.flightConfig = "Campaign";
        pilot.area = "Middle East";
        pilot.missions = 34;
        pilot.campaigns = 12;
        pilot.phoenixes = 3;
        pilot.lastScore = 40000;
        pilot.bestScore = 2;
        pilot.totalScore = 65535;
        pilot.cpgControls = "Counter Measures";
        pilot.enemyQuality = "Elite";
        pilot.flightControl = 1;
        pilot.avoidance = 5;
        pilot.medals = {1, 2, 3, 4, 5, 6, 7, 255};
        storeName(wingmen[1].name, "Rook");
        wingmen[1].rank = "unknown code 12";
        wingmen[1].face = "forward  in cockpit";
        wingmen[1].medals[7] = 9;
    }

    // The key must exist: findField gives a null pointer for an unknown one, and it is followed
    // here without a check.
    std::string text(std::string_view key) const { return fieldText(*findField(key), pilot, wingmen); }
    Refusal set(std::string_view key, std::string_view value) {
        return setFieldText(*findField(key), value, pilot, wingmen);
    }
};

// Builds the keys in the order the table must have: 20 fields of the pilot, his 8 medals, then 11
// keys for each of four wingmen, 72 in all. Adding or moving a row in the table means changing
// this list too.
std::vector<std::string> expectedKeys() {
    std::vector<std::string> keys = {"name",          "squadronName", "rank",       "insignia",    "status",
                                     "flightConfig",  "area",         "missions",   "campaigns",   "phoenixes",
                                     "lastScore",     "bestScore",    "totalScore", "cpgControls", "enemyQuality",
                                     "flightControl", "landings",     "avoidance",  "wind",        "visibility"};
    const std::vector<std::string> medals = {"CMOH", "DFC", "SS", "BSV", "ACV", "ACM", "PH", "NDS"};
    for (const std::string& medal : medals)
        keys.push_back("medals." + medal);
    for (const std::string letter : {"A", "B", "C", "D"}) {
        for (const std::string field : {"name", "rank", "face"})
            keys.push_back("wingmen." + letter + "." + field);
        for (const std::string& medal : medals)
            keys.push_back("wingmen." + letter + ".medals." + medal);
    }
    return keys;
}

}  // namespace

TEST(PilotFields, EveryEditableFieldHasOneRowUnderItsMemberName) {
    const std::vector<std::string_view> keys = fieldKeys();
    // Comparing whole lists catches a missing, doubled or misplaced key at once.
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.end()), expectedKeys());
    // The plain lookup is exact: a trailing blank or another case finds nothing.
    EXPECT_EQ(findField("medals.DFC "), nullptr);
    EXPECT_EQ(findField("Rank"), nullptr);
}

TEST(PilotFields, EachRowReadsItsOwnField) {
    const Pilot p;
    const std::vector<std::pair<std::string_view, std::string>> cases = {
        {"name", "Jan Kowalski"},
        {"squadronName", "Night Owls"},
        {"rank", "BG "},
        {"insignia", "Hornet"},
        {"status", "Active"},
        {"flightConfig", "Campaign"},
        {"area", "Middle East"},
        {"missions", "34"},
        {"campaigns", "12"},
        {"phoenixes", "3"},
        {"lastScore", "40000"},
        {"bestScore", "2"},
        {"totalScore", "65535"},
        {"cpgControls", "Counter Measures"},
        {"enemyQuality", "Elite"},
        {"flightControl", "Realistic"},
        {"landings", "No crashes"},
        {"avoidance", "unknown code 5"},
        {"wind", "None"},
        {"visibility", "Clear"},
        {"medals.CMOH", "1"},
        {"medals.NDS", "255"},
        {"wingmen.B.name", "Rook"},
        {"wingmen.B.rank", "unknown code 12"},
        {"wingmen.B.face", "forward  in cockpit"},
        {"wingmen.B.medals.NDS", "9"},
        {"wingmen.A.medals.NDS", "0"},
    };
    for (const auto& [key, text] : cases)
        EXPECT_EQ(p.text(key), text) << key;
    EXPECT_EQ(fieldNumber(*findField("totalScore"), p.pilot, p.wingmen), 65535);
    // A field kept as a label has no number to give, even though the file stores a code for it.
    EXPECT_EQ(fieldNumber(*findField("rank"), p.pilot, p.wingmen), std::nullopt);
}

// A text that was read must be accepted again, even one like "unknown code 5" that could not be
// newly typed. An editor can then hand back an untouched field without a refusal.
TEST(PilotFields, GivingEveryFieldBackItsOwnTextChangesNothing) {
    Pilot p;
    const Pilot before;
    for (std::string_view key : fieldKeys())
        EXPECT_EQ(p.set(key, before.text(key)), std::nullopt) << key;
    EXPECT_EQ(p.pilot, before.pilot);
    EXPECT_EQ(p.wingmen, before.wingmen);
}

TEST(PilotFields, TypedValuesLandInTheirFields) {
    Pilot p;
    // Labels are matched without regard to case or extra blanks, and the table's own spelling is
    // stored: this becomes CPT, and bg below becomes BG with its trailing blank.
    EXPECT_EQ(p.set("rank", "  cpt "), std::nullopt);
    EXPECT_EQ(p.set("wingmen.B.rank", "bg"), std::nullopt);
    EXPECT_EQ(p.set("wingmen.C.face", "FORWARD IN   cockpit   moustache"), std::nullopt);
    // An unknown code is taken here because the field already holds 5. The value is checked at
    // once, since the next set replaces it with On, which is 0.
    EXPECT_EQ(p.set("avoidance", " Unknown  code 5"), std::nullopt);
    EXPECT_EQ(p.pilot.avoidance, 5);
    EXPECT_EQ(p.set("avoidance", "on"), std::nullopt);
    EXPECT_EQ(p.set("landings", "Realistic"), std::nullopt);
    // Leading zeros do not make the number octal: 017 is 17.
    EXPECT_EQ(p.set("medals.DFC", "017"), std::nullopt);
    EXPECT_EQ(p.set("wingmen.D.medals.CMOH", "255"), std::nullopt);
    // Minus zero is a whole number within the range and is stored as 0.
    EXPECT_EQ(p.set("totalScore", "-0"), std::nullopt);
    EXPECT_EQ(p.set("squadronName", std::string(30, 'Q')), std::nullopt);
    // Names are kept as typed, with the blanks at both ends.
    EXPECT_EQ(p.set("wingmen.A.name", " Ace "), std::nullopt);
    EXPECT_EQ(setFieldNumber(*findField("phoenixes"), 255, p.pilot, p.wingmen), std::nullopt);

    EXPECT_EQ(p.pilot.rank, "CPT");
    EXPECT_EQ(p.wingmen[1].rank, "BG ");
    EXPECT_EQ(p.wingmen[2].face, "forward  in cockpit     moustache");
    EXPECT_EQ(p.pilot.avoidance, 0);
    EXPECT_EQ(p.pilot.landings, 1);
    EXPECT_EQ(p.pilot.medals[1], 17);
    EXPECT_EQ(p.wingmen[3].medals[0], 255);
    EXPECT_EQ(p.pilot.totalScore, 0);
    EXPECT_EQ(nameText(p.pilot.squadronName), std::string(30, 'Q'));
    EXPECT_EQ(nameText(p.wingmen[0].name), " Ace ");
    EXPECT_EQ(p.pilot.phoenixes, 255);
}

// Many of these lie one step past a limit: 256, 65536, 100 missions, 328 campaigns, 26 characters,
// or 12 for a wingman. The bytes 2 and 0 are refused inside a name because they would end it, in
// memory and in the file. Unknown codes are refused when the field holds something else: wingman B
// has 12, not 11.
TEST(PilotFields, RefusedValuesSayWhyAndChangeNothing) {
    Pilot p;
    const Pilot before;
    const std::vector<std::pair<std::string_view, std::string>> cases = {
        {"medals.DFC", "300"},
        {"wingmen.A.medals.PH", "-1"},
        {"phoenixes", "256"},
        {"lastScore", "65536"},
        {"missions", "100"},
        {"campaigns", "328"},
        {"missions", "12x"},
        {"missions", ""},
        {"name", std::string(26, 'N')},
        {"wingmen.D.name", "TwelveCharsX"},
        {"name", std::string("Ab\x02", 3)},
        {"name", std::string("Ab\0c", 4)},
        {"rank", "General"},
        {"wingmen.B.rank", "unknown code 11"},
        {"flightControl", "unknown code 5"},
        {"wingmen.B.face", "forward in cockpit moustache glasses"},
    };
    for (const auto& [key, value] : cases)
        EXPECT_NE(p.set(key, value), std::nullopt) << key << "=" << value;
    // Comparing the whole records after all the refusals shows a value that was written before it
    // was refused, in whichever field it landed.
    EXPECT_EQ(p.pilot, before.pilot);
    EXPECT_EQ(p.wingmen, before.wingmen);

    EXPECT_EQ(p.set("medals.DFC", "300"), "must be 0 to 255");
    EXPECT_EQ(p.set("lastScore", "x"), "must be a whole number");
    // Unlike labels, numbers are not trimmed, and a plus sign is not taken either.
    EXPECT_EQ(p.set("lastScore", " 7"), "must be a whole number");
    EXPECT_EQ(p.set("lastScore", "+7"), "must be a whole number");
    EXPECT_EQ(p.set("name", std::string(26, 'N')), "must be at most 25 characters");
    // The labels follow on lines of their own, as JSON gives them, never split between lines.
    EXPECT_EQ(p.set("enemyQuality", "Rookie"), "must be one of:\n"
                                               R"("Poor", "Average", "Crack", "Elite")");
    // The list breaks after COL because of its length, and BG is shown without the trailing blank
    // it has in the table.
    EXPECT_EQ(p.set("wingmen.A.rank", "X"),
              "must be one of:\n"
              R"("WOC", "WO1", "WO2", "WO3", "WO4", "2LT", "1LT", "CPT", "MAJ", "LTC", "COL",)"
              "\n"
              R"("BG")");
    EXPECT_EQ(p.set("avoidance", "maybe"), "must be one of:\n"
                                           R"("On", "Off")");
    // 3 is a valid code in the file, but a label field takes no number at all. The refusal is the
    // same list of labels that a wrong text gets.
    EXPECT_EQ(setFieldNumber(*findField("rank"), 3, p.pilot, p.wingmen), std::string(*p.set("rank", "General")));
}

TEST(PilotFields, FaceLabelsSharedByManyCodesAreListedOnce) {
    const Refusal refusal = Pilot().set("wingmen.A.face", "sideways");
    ASSERT_TRUE(refusal);
    // The closing quote keeps longer labels, such as the one with a moustache, from being counted
    // as this one.
    const std::string once = "\"forward in cockpit\"";
    EXPECT_NE(refusal->find(once), std::string::npos) << *refusal;
    // The first and the last place found are the same, so the label is listed exactly once.
    EXPECT_EQ(refusal->find(once), refusal->rfind(once));
}

TEST(PilotFields, ScreensTakeLessThanTheFileOnlyForScores) {
    for (std::string_view key : fieldKeys()) {
        const FieldRow& row = *findField(key);
        const bool score = key.ends_with("Score");
        // This works both ways: a score whose two ranges were equal fails, and so does another
        // field whose ranges differ.
        EXPECT_EQ(row.editorRange == row.fileRange, !score) << key;
    }
    EXPECT_EQ(fieldNamed("bestScore").editorRange, (NumberRange{0, 32767}));
    EXPECT_EQ(fieldNamed("bestScore").fileRange, (NumberRange{0, 65535}));
}

TEST(PilotFields, EachRowKnowsWhereItsBytesLieInTheSlot) {
    struct Case {
        std::string_view key;
        int offset, width;
        FieldCoding coding;
    };
    // Offsets count from the start of the slot. Missions and campaigns both name the word at 110
    // and differ only in coding. Wingmen start at 126 and take 41 bytes each, so B's second medal
    // lies at 126 + 41 + 26 + 1 = 194. The four bytes of phoenixes at 204 fall within B's 41, just
    // before C starts at 208.
    const std::vector<Case> cases = {
        {"name", 0, 26, FieldCoding::name},
        {"squadronName", 52, 31, FieldCoding::name},
        {"medals.CMOH", 36, 1, FieldCoding::byte},
        {"medals.NDS", 43, 1, FieldCoding::byte},
        {"insignia", 83, 1, FieldCoding::code},
        {"rank", 84, 1, FieldCoding::code},
        {"status", 86, 1, FieldCoding::code},
        {"enemyQuality", 93, 1, FieldCoding::code},
        {"flightControl", 94, 1, FieldCoding::byte},
        {"cpgControls", 95, 1, FieldCoding::code},
        {"visibility", 99, 1, FieldCoding::byte},
        {"flightConfig", 101, 1, FieldCoding::code},
        {"bestScore", 102, 2, FieldCoding::word},
        {"lastScore", 106, 2, FieldCoding::word},
        {"missions", 110, 2, FieldCoding::missionCount},
        {"campaigns", 110, 2, FieldCoding::campaignCount},
        {"totalScore", 114, 2, FieldCoding::word},
        {"wingmen.A.name", 126, 12, FieldCoding::name},
        {"wingmen.A.medals.CMOH", 152, 1, FieldCoding::byte},
        {"wingmen.B.medals.DFC", 194, 1, FieldCoding::byte},
        {"wingmen.B.rank", 201, 1, FieldCoding::code},
        {"phoenixes", 204, 4, FieldCoding::phoenixCount},
        {"wingmen.C.name", 208, 12, FieldCoding::name},
        {"wingmen.D.face", 285, 1, FieldCoding::code},
    };
    for (const Case& c : cases) {
        const FieldBytes bytes = findField(c.key)->bytes;
        EXPECT_EQ(bytes.offset, c.offset) << c.key;
        EXPECT_EQ(bytes.width, c.width) << c.key;
        EXPECT_EQ(bytes.coding, c.coding) << c.key;
    }
}

TEST(PilotFields, RowsOfAnOwnerAreFoundByTheirKeyBelowIt) {
    // Addresses are compared, so both lookups must lead to the same row of the table and not to an
    // equal copy. Wingmen are numbered from 0, which makes 2 wingman C.
    EXPECT_EQ(&fieldOf(PILOT_ITSELF, "rank"), findField("rank"));
    EXPECT_EQ(&fieldOf(2, "face"), findField("wingmen.C.face"));
    EXPECT_EQ(&medalField(PILOT_ITSELF, 1), findField("medals.DFC"));
    EXPECT_EQ(&medalField(3, 7), findField("wingmen.D.medals.NDS"));
    EXPECT_EQ(fieldOf(3, "name").owner, 3U);
}

TEST(MissionWord, EachCountLeavesTheOtherRoomWithinTheSignedWord) {
    PilotRecord pilot;
    struct Case {
        int missions, campaigns;
        NumberRange missionsRoom, campaignsRoom;
    };
    // Missions may go up to 32767 less campaigns x 100, but not past 99: 327 campaigns leave 67,
    // and 326 leave 99. Campaigns may go up to (32767 - missions) / 100, rounded down, so 68
    // missions leave 326. With 328 campaigns the upper end is -33, below the lower one, which
    // means that no count of missions fits.
    const std::vector<Case> cases = {
        {0, 0, {0, 99}, {0, 327}},    {99, 0, {0, 99}, {0, 326}},   {67, 327, {0, 67}, {0, 327}},
        {68, 326, {0, 99}, {0, 326}}, {0, 328, {0, -33}, {0, 327}}, {35, 655, {0, -32733}, {0, 327}},
    };
    for (const Case& c : cases) {
        pilot.missions = static_cast<std::int16_t>(c.missions);
        pilot.campaigns = static_cast<std::int16_t>(c.campaigns);
        EXPECT_EQ(missionsRoom(pilot), c.missionsRoom) << c.missions << " " << c.campaigns;
        EXPECT_EQ(campaignsRoom(pilot), c.campaignsRoom) << c.missions << " " << c.campaigns;
    }
}

TEST(MissionWord, IsCheckedOnTheRecordAsItWillBeSaved) {
    PilotRecord stored;
    stored.missions = 35;
    stored.campaigns = 655;
    PilotRecord pilot = stored;
    // 655 x 100 + 35 is 65535, over the limit, but it equals what is stored, so saving the pilot
    // unchanged is allowed.
    EXPECT_EQ(refusalOfMissionWord(pilot, stored), std::nullopt);
    // Once the word changes the limit holds, even though 65534 is less than what was stored.
    pilot.missions = 34;
    EXPECT_EQ(refusalOfMissionWord(pilot, stored), "campaigns x 100 + missions must be at most 32767");
    pilot.campaigns = 327;
    // 327 x 100 + 68 is 32768, one too many; with 67 missions the word is exactly 32767 and
    // passes.
    pilot.missions = 68;
    EXPECT_EQ(refusalOfMissionWord(pilot, stored), "campaigns x 100 + missions must be at most 32767");
    pilot.missions = 67;
    EXPECT_EQ(refusalOfMissionWord(pilot, stored), std::nullopt);
}

// Tabs count as blanks too. The case of the letters is left alone, and a text with nothing to trim
// comes back the same.
TEST(JsonLabel, TrimsTheLabelAndMakesEachRunOfBlanksOne) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"BG ", "BG"},
        {"forward  in cockpit     moustache", "forward in cockpit moustache"},
        {"right    in cockpit     monocle, glasses", "right in cockpit monocle, glasses"},
        {" \t left \t in  cockpit ", "left in cockpit"},
        {"unknown code 200", "unknown code 200"},
    };
    for (const auto& [label, json] : cases)
        EXPECT_EQ(jsonLabel(label), json) << label;
}

TEST(JsonLabel, TellsApartEveryTwoLabelsTheirTableTellsApart) {
    // Two labels of one table made one by their JSON form would turn a dump of one into the other's
    // code when applied.
    for (const FieldRow& row : PILOT_FIELDS_TABLE) {
        if (row.kind != FieldKind::label)
            continue;
        for (std::string_view label : row.labels) {
            SCOPED_TRACE(std::string(row.name()) + " " + std::string(label));
            EXPECT_EQ(matchLabel(row.labels, jsonLabel(label)), matchLabel(row.labels, label));
            // The check above would also pass if both forms led to the same wrong label, so this
            // one ties the result to the label itself.
            EXPECT_EQ(*matchLabel(row.labels, jsonLabel(label)), label);
        }
    }
}

TEST(PilotFields, KeysAreFoundInAnyCaseAndAMistypedKeyByItsNearestKeys) {
    EXPECT_EQ(findFieldIgnoringCase("medals.dfc"), findField("medals.DFC"));
    EXPECT_EQ(findFieldIgnoringCase("WINGMEN.b.Medals.NdS"), findField("wingmen.B.medals.NDS"));
    EXPECT_EQ(findFieldIgnoringCase("medals.dfcc"), nullptr);
    // Keys come back for swapped letters, a missing letter or a beginning of a key, whatever the
    // case. For "medals" only the first four of the eight medal keys are given, in table order,
    // and a word that is near nothing gives an empty list.
    const std::pair<std::string_view, std::vector<std::string_view>> cases[] = {
        {"nmae", {"name"}},
        {"medal.dfc", {"medals.DFC"}},
        {"squadron", {"squadronName"}},
        {"medals", {"medals.CMOH", "medals.DFC", "medals.SS", "medals.BSV"}},
        {"wingmen.E.rank", {"wingmen.A.rank", "wingmen.B.rank", "wingmen.C.rank", "wingmen.D.rank"}},
        {"callsign", {}},
        {"x", {}},
    };
    for (const auto& [typed, nearest] : cases)
        EXPECT_EQ(nearestKeys(typed), nearest) << typed;
}

// A stored word may be anything up to 65535, which makes 655 campaigns, while a new value stops at
// 327. For a face or avoidance the range is that of the code's byte, not of the codes that have
// labels.
TEST(PilotFields, StoredRangesAreWhatTheBytesHoldPastWhatANewValueMayBe) {
    EXPECT_EQ(storedRange(fieldNamed("campaigns")), (NumberRange{0, 655}));
    EXPECT_EQ(fieldNamed("campaigns").fileRange, (NumberRange{0, 327}));
    EXPECT_EQ(storedRange(fieldNamed("missions")), (NumberRange{0, 99}));
    EXPECT_EQ(storedRange(fieldNamed("phoenixes")), (NumberRange{0, 255}));
    EXPECT_EQ(storedRange(fieldNamed("totalScore")), (NumberRange{0, 65535}));
    EXPECT_EQ(storedRange(fieldNamed("wingmen.C.face")), (NumberRange{0, 255}));
    EXPECT_EQ(storedRange(fieldNamed("avoidance")), (NumberRange{0, 255}));
}

TEST(PilotFields, OtherWordingsOfTheScreensAreTakenAsTheirLabels) {
    const std::tuple<std::string_view, std::string_view, std::string_view> cases[] = {
        {"cpgControls", "counter MEASURES  only", "Counter Measures"},
        {"flightControl", "Realisitic", "Realistic"},
        {"landings", "REALISITIC", "Realistic"},
        {"wind", " realisitic ", "Realistic"},
        {"visibility", "Realisitic", "Realistic"},
    };
    for (const auto& [key, typed, label] : cases) {
        SCOPED_TRACE(std::string(key) + "=" + std::string(typed));
        Pilot p;
        // The Pilot starts with Counter Measures, so without this change the first row would pass
        // even if the set did nothing.
        p.pilot.cpgControls = "None";
        EXPECT_EQ(p.set(key, typed), std::nullopt);
        EXPECT_EQ(p.text(key), label);
    }
    // Each wording stands for a label of its own table and is none of them itself.
    for (const FieldRow& row : PILOT_FIELDS_TABLE)
        for (const LabelSpelling& spelling : row.spellings) {
            // A wording that matched a label directly would never need its entry, and one leading
            // to a label outside the table could not be stored.
            EXPECT_EQ(matchLabel(row.labels, spelling.spelling), std::nullopt);
            EXPECT_EQ(matchLabel(row.labels, spelling.label), spelling.label);
        }
    // The wording belongs to certain rows only; avoidance has just On and Off and must refuse it.
    EXPECT_NE(Pilot().set("avoidance", "Realisitic"), std::nullopt);
}

TEST(PilotFields, ARefusedLabelNamesTheLabelItIsATypoOf) {
    // "Realistc" lacks one letter, and "elit" is one letter short once case is ignored. "Elitist"
    // needs three edits to become Elite: one letter changed and two removed. "x" is two edits from
    // On, which has only two letters, so a guess would say nothing.
    const std::pair<std::pair<std::string_view, std::string_view>, std::string> cases[] = {
        {{"landings", "Realistc"}, "did you mean \"Realistic\"? It must be one of:\n\"No crashes\", \"Realistic\""},
        {{"enemyQuality", "elit"},
         "did you mean \"Elite\"? It must be one of:\n\"Poor\", \"Average\", \"Crack\", \"Elite\""},
        // Through another wording, the label itself is named.
        {{"cpgControls", "Counter Measures onyl"},
         "did you mean \"Counter Measures\"? It must be one of:\n"
         "\"Weapons and Counter Measures\", \"Counter Measures\", \"None\""},
        // Three edits, or as many as the label has letters, are no typo.
        {{"enemyQuality", "Elitist"}, "must be one of:\n\"Poor\", \"Average\", \"Crack\", \"Elite\""},
        {{"avoidance", "x"}, "must be one of:\n\"On\", \"Off\""},
    };
    // Each row starts from a new Pilot, and the whole text is compared, line breaks included.
    for (const auto& [assignment, reason] : cases)
        EXPECT_EQ(Pilot().set(assignment.first, assignment.second), reason) << assignment.second;
}
