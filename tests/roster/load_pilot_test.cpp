/*
 * Loads pilots from roster files built byte by byte and checks the records that come out. A test
 * starts from the bytes of noiseRoster, sets the ones it cares about in a slot, and writes them as
 * roster.dat in a temporary folder. loadFrom writes the file and returns the pilot and wingmen of
 * one slot, while failureCodeOfLoad reads whatever file is already there and turns a failed load
 * into its code. The cases cover the decoding of bytes, names with no end, records used twice, and
 * files that are too short or missing.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/failure.h"
#include "roster/code_tables.h"
#include "roster/roster_file.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

NoInterrupts noInterrupts;

struct Loaded {
    PilotRecord pilot;
    WingmanTable wingmen;
};

// Replaces the folder's roster.dat before loading, so a test may call it again with other bytes.
// The records start out new on each call, and a failure of the load passes on to the caller.
Loaded loadFrom(const TempFolder& folder, const std::string& roster, int slot) {
    writeFileBytes(folder / "roster.dat", roster);
    Loaded loaded;
    loadPilot(gameFolderAt(folder.dir), slot, loaded.pilot, loaded.wingmen, noInterrupts);
    return loaded;
}

// Gives 0 when the load succeeds. Only IoFailure is caught, so a failure of another type still
// ends the test with an error. The roster file is left as the test made it.
int failureCodeOfLoad(const TempFolder& folder, int slot) {
    try {
        Loaded loaded;
        loadPilot(gameFolderAt(folder.dir), slot, loaded.pilot, loaded.wingmen, noInterrupts);
    } catch (const IoFailure& failure) {
        return failure.code;
    }
    return 0;
}

}  // namespace

TEST(LoadPilot, DecodesEveryFieldOfSlotFiveFromItsPositions) {
    TempFolder folder;
    std::string roster = noiseRoster(11);
    const int slot = 5;
    setPilotName(roster, slot, "Smith");
    setSquadronName(roster, slot, "Night Owls");
    // 40000 and 65535 are above 32767, so a score read as a signed word would come out negative.
    setSlotWord(roster, slot, BEST_SCORE_OFFSET, 40000);
    setSlotWord(roster, slot, LAST_SCORE_OFFSET, 65535);
    setSlotWord(roster, slot, TOTAL_SCORE_OFFSET, 1);
    setSlotByte(roster, slot, RANK_OFFSET, 7);
    // The codes run 0, 36, 72 up to 252. They all differ, so a medal read from the wrong place
    // shows, and the highest still fits a byte.
    for (int m = 0; m < 8; ++m)
        setSlotByte(roster, slot, MEDALS_OFFSET + m, static_cast<std::uint8_t>(m * 36));
    setSlotByte(roster, slot, INSIGNIA_OFFSET, 17);
    setSlotByte(roster, slot, FLIGHT_CONFIG_OFFSET, 3);
    setSlotByte(roster, slot, STATUS_OFFSET, 0);
    setSlotByte(roster, slot, AREA_OFFSET, 3);
    // The word holds campaigns x 100 + missions: 12345 gives 123 campaigns and 45 missions.
    setSlotWord(roster, slot, MISSION_WORD_OFFSET, 12345);
    // The count is stored as 256 less its value, so 253 means 3.
    setSlotByte(roster, slot, PHOENIX_OFFSET, 253);
    setSlotByte(roster, slot, CPG_OFFSET, 1);
    setSlotByte(roster, slot, ENEMY_QUALITY_OFFSET, 3);
    setSlotByte(roster, slot, FLIGHT_CONTROL_OFFSET, 1);
    setSlotByte(roster, slot, LANDINGS_OFFSET, 0);
    setSlotByte(roster, slot, AVOIDANCE_OFFSET, 1);
    setSlotByte(roster, slot, WIND_OFFSET, 0);
    setSlotByte(roster, slot, VISIBILITY_OFFSET, 5);
    setWingmanName(roster, slot, 3, "Jones");
    setWingmanByte(roster, slot, 3, WINGMAN_RANK_OFFSET, 11);
    setWingmanByte(roster, slot, 3, WINGMAN_FACE_OFFSET, 4);
    for (int m = 0; m < 8; ++m)
        setWingmanByte(roster, slot, 3, WINGMAN_MEDALS_OFFSET + m, static_cast<std::uint8_t>(m + 1));

    Loaded loaded = loadFrom(folder, roster, slot);
    const PilotRecord& p = loaded.pilot;
    EXPECT_EQ(nameText(p.name), "Smith");
    EXPECT_EQ(p.name[5], NAME_END);
    EXPECT_EQ(nameText(p.squadronName), "Night Owls");
    EXPECT_EQ(p.bestScore, 40000);
    EXPECT_EQ(p.lastScore, 65535);
    EXPECT_EQ(p.totalScore, 1);
    EXPECT_EQ(p.rank, "CPT");
    EXPECT_EQ(p.medals, (Medals{0, 36, 72, 108, 144, 180, 216, 252}));
    EXPECT_EQ(p.insignia, "Star and five stripes");
    EXPECT_EQ(p.flightConfig, "Flight");
    EXPECT_EQ(p.status, "Replacement");
    EXPECT_EQ(p.area, "Phillipines");
    EXPECT_EQ(p.missions, 45);
    EXPECT_EQ(p.campaigns, 123);
    EXPECT_EQ(p.phoenixes, 3);
    EXPECT_EQ(p.cpgControls, "Counter Measures");
    EXPECT_EQ(p.enemyQuality, "Elite");
    EXPECT_EQ((std::array{p.flightControl, p.landings, p.avoidance, p.wind, p.visibility}),
              (std::array<std::int16_t, 5>{1, 0, 1, 0, 5}));
    const WingmanRecord& w = loaded.wingmen[3];
    EXPECT_EQ(nameText(w.name), "Jones");
    // The label keeps its trailing blank here; only its JSON form drops it.
    EXPECT_EQ(w.rank, "BG ");
    EXPECT_EQ(w.face, "forward  in cockpit");
    EXPECT_EQ(w.medals, (Medals{1, 2, 3, 4, 5, 6, 7, 8}));
    // Slot 5 starts at 5 x 290 = 1450 and its wingmen 126 bytes later, at 1576. A wingman takes 41
    // bytes, so the last one starts at 1699, and its face, 36 bytes in, lies at 1735.
    EXPECT_EQ(wingmanStart(5, 0), 1576);
    EXPECT_EQ(wingmanStart(5, 3) + WINGMAN_FACE_OFFSET, 1735);
}

// Each row writes its bytes at an offset in slot 2, loads that slot and compares one field as
// text. The other bytes stay as noiseRoster made them, so a result must depend on the row's own
// bytes alone.
TEST(LoadPilot, ConversionsTable) {
    struct Case {
        const char* what;
        int offset;
        std::vector<std::uint8_t> bytes;
        std::function<std::string(const PilotRecord&)> field;
        std::string expected;
    };
    // Takes a pointer to a member and returns a reader for that field, so that a row can name the
    // field it checks. The next one does the same for fields that are text already.
    auto number = [](auto member) { return [member](const PilotRecord& p) { return std::to_string(p.*member); }; };
    auto text = [](auto member) { return [member](const PilotRecord& p) { return p.*member; }; };
    auto missionsAndCampaigns = [](const PilotRecord& p) {
        return std::to_string(p.missions) + "/" + std::to_string(p.campaigns);
    };
    // Words are stored low byte first: D2 04 is 1234, hence 34 missions and 12 campaigns. The word
    // 65535 gives 35 and 655, so it is read unsigned. For phoenixes only the first byte counts: 0
    // followed by three nines is still 0, and 1 means 255. An empty name holds the byte 2 that
    // ends names in memory, and a 2 inside the file's name cuts it short in the same way.
    const Case cases[] = {
        {"rank 11 keeps its blank", RANK_OFFSET, {11}, text(&PilotRecord::rank), "BG "},
        {"rank 0", RANK_OFFSET, {0}, text(&PilotRecord::rank), "WOC"},
        {"rank out of its table", RANK_OFFSET, {12}, text(&PilotRecord::rank), "unknown code 12"},
        {"insignia out of its table", INSIGNIA_OFFSET, {200}, text(&PilotRecord::insignia), "unknown code 200"},
        {"mission word 1234", MISSION_WORD_OFFSET, {0xD2, 0x04}, missionsAndCampaigns, "34/12"},
        {"mission word 99", MISSION_WORD_OFFSET, {99, 0}, missionsAndCampaigns, "99/0"},
        {"mission word 65535", MISSION_WORD_OFFSET, {0xFF, 0xFF}, missionsAndCampaigns, "35/655"},
        {"phoenix 0", PHOENIX_OFFSET, {0, 9, 9, 9}, number(&PilotRecord::phoenixes), "0"},
        {"phoenix 255", PHOENIX_OFFSET, {255}, number(&PilotRecord::phoenixes), "1"},
        {"phoenix 1", PHOENIX_OFFSET, {1}, number(&PilotRecord::phoenixes), "255"},
        {"phoenix 253", PHOENIX_OFFSET, {253}, number(&PilotRecord::phoenixes), "3"},
        {"empty name",
         NAME_OFFSET,
         {0},
         [](const PilotRecord& p) { return nameText(p.name) + "|" + std::to_string(p.name[0]); },
         "|2"},
        {"byte 2 ends a name in memory",
         NAME_OFFSET,
         {'A', 'b', 2, 'c', 0},
         [](const PilotRecord& p) { return nameText(p.name); },
         "Ab"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::string roster = noiseRoster(3);
        for (std::size_t i = 0; i < c.bytes.size(); ++i)
            setSlotByte(roster, 2, c.offset + static_cast<int>(i), c.bytes[i]);
        EXPECT_EQ(c.field(loadFrom(folder, roster, 2).pilot), c.expected) << c.what;
    }
}

// Codes 2 and 3 share a label, as do 8 and 28, so the text alone does not tell which code was
// stored. Code 30 is past the table and is shown by its number.
TEST(LoadPilot, FaceCodesWithSharedLabelsAndOutOfTableCodes) {
    struct Case {
        std::uint8_t code;
        std::string face;
    };
    const Case cases[] = {
        {1, "left     in cockpit     Big mouthpiece"},
        {2, "left     in cockpit"},
        {3, "left     in cockpit"},
        {8, "forward  in cockpit"},
        {28, "forward  in cockpit"},
        {30, "unknown code 30"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::string roster = noiseRoster(4);
        setWingmanByte(roster, 0, 1, WINGMAN_FACE_OFFSET, c.code);
        EXPECT_EQ(loadFrom(folder, roster, 0).wingmen[1].face, c.face) << int(c.code);
    }
}

// Without a zero byte the reader must stop at the field's limit: 25 characters for a pilot, 30 for
// a squadron and 11 for a wingman.
TEST(LoadPilot, NamesWithoutZeroByteStopAtTheirMostCharacters) {
    TempFolder folder;
    std::string roster = noiseRoster(5);
    for (int i = 0; i < NAME_ROOM; ++i)
        setSlotByte(roster, 1, NAME_OFFSET + i, 'P');
    for (int i = 0; i < 31; ++i)
        setSlotByte(roster, 1, SQUADRON_NAME_OFFSET + i, 'S');
    // These 26 bytes run on past the 12 of the name field, yet only 11 characters may come back.
    for (int i = 0; i < 26; ++i)
        setWingmanByte(roster, 1, 0, WINGMAN_NAME_OFFSET + i, 'W');
    // This name and the one below are exactly as long as allowed, so they must come back whole.
    setWingmanName(roster, 1, 1, "ElevenChars");
    setPilotName(roster, 2, std::string(25, 'x'));
    Loaded loaded = loadFrom(folder, roster, 1);
    EXPECT_EQ(nameText(loaded.pilot.name), std::string(25, 'P'));
    // The end mark follows the 25 characters, so the name in memory needs room for 26.
    EXPECT_EQ(loaded.pilot.name[25], NAME_END);
    EXPECT_EQ(nameText(loaded.pilot.squadronName), std::string(30, 'S'));
    EXPECT_EQ(nameText(loaded.wingmen[0].name), std::string(11, 'W'));
    EXPECT_EQ(nameText(loaded.wingmen[1].name), "ElevenChars");
    EXPECT_EQ(nameText(loadFrom(folder, roster, 2).pilot.name), std::string(25, 'x'));
}

// One pair of records is loaded from slot 1 and then from slot 3, and must match a pair that only
// ever saw slot 3. The longer first name would show through if its tail were left behind the
// shorter one.
TEST(LoadPilot, EveryFieldIsSetAgainByTheNextLoad) {
    TempFolder folder;
    std::string roster = noiseRoster(6);
    setPilotName(roster, 1, "A much longer name");
    setPilotName(roster, 3, "Short");
    setSlotByte(roster, 3, RANK_OFFSET, 99);
    writeFileBytes(folder / "roster.dat", roster);
    PilotRecord pilot;
    WingmanTable wingmen;
    loadPilot(gameFolderAt(folder.dir), 1, pilot, wingmen, noInterrupts);
    PilotRecord fresh;
    WingmanTable freshWingmen;
    loadPilot(gameFolderAt(folder.dir), 3, fresh, freshWingmen, noInterrupts);
    loadPilot(gameFolderAt(folder.dir), 3, pilot, wingmen, noInterrupts);
    EXPECT_EQ(nameText(pilot.name), "Short");
    EXPECT_EQ(pilot.rank, "unknown code 99");
    EXPECT_EQ(nameText(pilot.name), nameText(fresh.name));
    EXPECT_EQ(pilot.rank, fresh.rank);
    EXPECT_EQ(wingmen, freshWingmen);
}

// The last byte needed for slot 5 is its fourth wingman's face at position 1735, so 1736 bytes are
// just enough and 1735 are one too few.
TEST(LoadPilot, AFileOf1736BytesLoadsSlotFiveAndOneOf1735FailsWithCode100) {
    TempFolder folder;
    std::string roster = noiseRoster(8);
    writeFileBytes(folder / "roster.dat", roster.substr(0, 1736));
    EXPECT_EQ(failureCodeOfLoad(folder, 5), 0);
    writeFileBytes(folder / "roster.dat", roster.substr(0, 1735));
    EXPECT_EQ(failureCodeOfLoad(folder, 5), READ_PAST_END);
    // Slot 4 needs only 4 x 290 + 286 = 1446 bytes, so the same short file still serves it. A load
    // asks for the bytes of its own slot, not for a whole roster.
    EXPECT_EQ(failureCodeOfLoad(folder, 4), 0);
}

TEST(LoadPilot, AMissingRosterFailsWithTheSystemsCodeAndLoadingWritesNothing) {
    TempFolder folder;
    // 2 is ENOENT, no such file; the 21 below is EISDIR, which comes from reading a folder as a
    // file.
    EXPECT_EQ(failureCodeOfLoad(folder, 0), 2);
    std::filesystem::create_directory(folder / "roster.dat");
    EXPECT_EQ(failureCodeOfLoad(folder, 0), 21);
    // The folder has to go first, or loadFrom could not write a file under the same name.
    std::filesystem::remove(folder / "roster.dat");
    const std::string roster = noiseRoster(9);
    loadFrom(folder, roster, 4);
    EXPECT_EQ(readFileBytes(folder / "roster.dat"), roster);
}
