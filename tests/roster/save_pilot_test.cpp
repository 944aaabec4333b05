/*
 * Checks that saving a pilot writes just the bytes that belong to the changed fields and leaves
 * the rest of the roster alone. The usual path is to put a known roster on disk, load a slot,
 * change fields, save it, and compare the whole file with a copy edited byte by byte. Since load
 * gives labels and numbers while the file holds codes, the tests also cover values that do not
 * come back as the same byte or cannot be stored.
 */
#include <gtest/gtest.h>

#include <random>

#include "base/failure.h"
#include "roster/code_tables.h"
#include "roster/roster_file.h"
#include "support/failure_code.h"
#include "support/roster_builder.h"
#include "support/saved_slot.h"

using namespace varnok;

// The 17 bytes after the last slot belong to no pilot and must survive every save as well.
TEST_F(SavedSlot, LoadingAndSavingEverySlotOfANoiseFilledRosterChangesNoByte) {
    std::string withTail = noiseRoster(22, SLOT_COUNT * SLOT_SIZE + 17);
    rewrite(withTail);
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        load(slot);
        save(slot);
    }
    EXPECT_EQ(roster(), withTail);
}

TEST_F(SavedSlot, ChangedFieldsLandAtTheirBytesAndNothingElseMoves) {
    load(3);
    storeName(pilot.name, "Kim");
    storeName(pilot.squadronName, std::string(30, 'Q'));
    // 40000 and 65535 are above 32767, so a score word treated as signed would show here.
    pilot.bestScore = 40000;
    pilot.lastScore = 2;
    pilot.totalScore = 65535;
    pilot.rank = "BG ";
    pilot.medals = {1, 2, 3, 4, 5, 6, 7, 255};
    pilot.insignia = "Cougar";
    pilot.flightConfig = "Flight";
    pilot.status = "KIA";
    pilot.area = "Phillipines";
    pilot.missions = 34;
    pilot.campaigns = 12;
    pilot.phoenixes = 3;
    pilot.cpgControls = "None";
    pilot.enemyQuality = "Poor";
    pilot.flightControl = 1;
    pilot.landings = 0;
    pilot.avoidance = 1;
    pilot.wind = 1;
    pilot.visibility = 0;
    storeName(wingmen[2].name, "ElevenChars");
    wingmen[2].medals = {9, 8, 7, 6, 5, 4, 3, 2};
    wingmen[2].rank = "COL";
    wingmen[2].face = "forward  in cockpit     moustache";
    save(3);

    std::string expected = original;
    setPilotName(expected, 3, "Kim");
    setSquadronName(expected, 3, std::string(30, 'Q'));
    setSlotWord(expected, 3, BEST_SCORE_OFFSET, 40000);
    setSlotWord(expected, 3, LAST_SCORE_OFFSET, 2);
    setSlotWord(expected, 3, TOTAL_SCORE_OFFSET, 65535);
    // The code is the label's place in its table counted from 0: "BG " is the twelfth rank, so 11.
    setSlotByte(expected, 3, RANK_OFFSET, 11);
    for (int m = 0; m < 8; ++m)
        setSlotByte(expected, 3, MEDALS_OFFSET + m,
                    static_cast<std::uint8_t>(pilot.medals[static_cast<std::size_t>(m)]));
    setSlotByte(expected, 3, INSIGNIA_OFFSET, 11);
    setSlotByte(expected, 3, FLIGHT_CONFIG_OFFSET, 3);
    setSlotByte(expected, 3, STATUS_OFFSET, 4);
    setSlotByte(expected, 3, AREA_OFFSET, 3);
    // Missions and campaigns share one word, campaigns times 100 plus missions: 12 * 100 + 34 =
    // 1234.
    setSlotWord(expected, 3, MISSION_WORD_OFFSET, 1234);
    // The count is stored as its negative in one byte: 256 - 3 = 253.
    setSlotByte(expected, 3, PHOENIX_OFFSET, 253);
    setSlotByte(expected, 3, CPG_OFFSET, 2);
    setSlotByte(expected, 3, ENEMY_QUALITY_OFFSET, 0);
    setSlotByte(expected, 3, FLIGHT_CONTROL_OFFSET, 1);
    setSlotByte(expected, 3, LANDINGS_OFFSET, 0);
    setSlotByte(expected, 3, AVOIDANCE_OFFSET, 1);
    setSlotByte(expected, 3, WIND_OFFSET, 1);
    setSlotByte(expected, 3, VISIBILITY_OFFSET, 0);
    setWingmanName(expected, 3, 2, "ElevenChars");
    for (int m = 0; m < 8; ++m)
        setWingmanByte(expected, 3, 2, WINGMAN_MEDALS_OFFSET + m, static_cast<std::uint8_t>(9 - m));
    setWingmanByte(expected, 3, 2, WINGMAN_RANK_OFFSET, 10);
    setWingmanByte(expected, 3, 2, WINGMAN_FACE_OFFSET, 5);
    EXPECT_EQ(roster(), expected);
    EXPECT_EQ(slotByte(roster(), 3, SQUADRON_NAME_OFFSET + 30), 0);  // the 0 byte at 82, just before the insignia
}

// Some faces have the same label under two codes. Loading turns the code into the label, and
// saving looks for the last code with that label, so the byte can change though nobody edited the
// face: 4 and 8 both come back as 28, while 5 stays 5.
TEST_F(SavedSlot, FacesAreWrittenByTheLastMatchingCode) {
    struct Case {
        std::uint8_t loaded;
        std::uint8_t saved;
    };
    const Case cases[] = {{4, 28}, {8, 28}, {2, 3}, {5, 5}, {7, 24}, {10, 29}, {14, 23}, {15, 22}, {0, 0}};
    for (const Case& c : cases) {
        std::string bytes = noiseRoster(23);
        setWingmanByte(bytes, 0, 0, WINGMAN_FACE_OFFSET, c.loaded);
        rewrite(bytes);
        load(0);
        save(0);
        setWingmanByte(bytes, 0, 0, WINGMAN_FACE_OFFSET, c.saved);
        EXPECT_EQ(roster(), bytes) << int(c.loaded);
    }
}

TEST_F(SavedSlot, PhoenixCountZeroClearsFourBytesAndOtherCountsOnlyTheFirst) {
    load(1);
    pilot.phoenixes = 0;
    save(1);
    std::string expected = original;
    for (int i = 0; i < PHOENIX_FIELD_SIZE; ++i)
        setSlotByte(expected, 1, PHOENIX_OFFSET + i, 0);
    EXPECT_EQ(roster(), expected);

    // The first save has changed the roster, so a new one is used: its three bytes after the count
    // are noise, and would show being cleared.
    rewrite(noiseRoster(24));
    load(1);
    pilot.phoenixes = 3;
    save(1);
    expected = original;
    setSlotByte(expected, 1, PHOENIX_OFFSET, 253);
    EXPECT_EQ(roster(), expected);
}

TEST_F(SavedSlot, AShorterNameKeepsTheRestOfItsRoomAndSavingTwiceChangesNothingMore) {
    std::string bytes = noiseRoster(25);
    setPilotName(bytes, 0, "Abcdefghij");
    rewrite(bytes);
    load(0);
    storeName(pilot.name, "Wxyz");
    save(0);
    std::string expected = bytes;
    putName(expected, NAME_OFFSET, "Wxyz");
    EXPECT_EQ(roster(), expected);
    // "Wxyz" and its end take bytes 0 to 4, the last of them where the e was. From byte 5 on, the
    // old name's "fghij" and its end are still there.
    EXPECT_EQ(roster().substr(5, 6), "fghij" + std::string(1, '\0'));
    save(0);
    EXPECT_EQ(roster(), expected);
    load(0);
    EXPECT_EQ(nameText(pilot.name), "Wxyz");
}

// Bytes 12, 31 and 200 have no label in their tables, and the numbers set below do not fit their
// fields. In both cases the save passes over the field and keeps the byte it finds, instead of
// cutting the value down.
TEST_F(SavedSlot, UnknownCodesAndValuesTheFileCannotHoldKeepTheirBytes) {
    std::string bytes = noiseRoster(26);
    setSlotByte(bytes, 2, RANK_OFFSET, 12);
    setWingmanByte(bytes, 2, 1, WINGMAN_FACE_OFFSET, 31);
    setSlotByte(bytes, 2, STATUS_OFFSET, 200);
    rewrite(bytes);
    load(2);
    pilot.medals[0] = 256;
    pilot.medals[1] = -1;
    pilot.phoenixes = 300;
    pilot.wind = 999;
    wingmen[0].rank = "BG";  // no label: "BG " has its blank
    save(2);
    EXPECT_EQ(roster(), bytes);
}

TEST_F(SavedSlot, MissionWordIsPackedUnsignedAndKeepsLargeLoadedValues) {
    std::string bytes = noiseRoster(27);
    setSlotWord(bytes, 4, MISSION_WORD_OFFSET, 65535);
    rewrite(bytes);
    load(4);
    // 65535 is 655 campaigns and 35 missions. Read as a signed word it would be -1 and not come
    // back the same.
    save(4);
    EXPECT_EQ(roster(), bytes);
    pilot.missions = 150;
    pilot.campaigns = 2;
    save(4);
    // 2 * 100 + 150 = 350: missions above 99 are added in full and run into the hundreds.
    setSlotWord(bytes, 4, MISSION_WORD_OFFSET, 350);
    EXPECT_EQ(roster(), bytes);
}

TEST_F(SavedSlot, AFileCutShortBeforeTheSlotEndsIsNotWrittenOrExtended) {
    load(5);
    // One byte decides: with 1735 bytes the save of slot 5 must fail and leave the file as it is,
    // with 1736 it succeeds and the file keeps that length.
    std::string shortRoster = original.substr(0, 1735);
    writeFileBytes(folder / "roster.dat", shortRoster);
    EXPECT_EQ(failureCode([&] { save(5); }), WRITE_INCOMPLETE);
    EXPECT_EQ(roster(), shortRoster);
    writeFileBytes(folder / "roster.dat", original.substr(0, 1736));
    save(5);
    EXPECT_EQ(roster(), original.substr(0, 1736));
}

TEST_F(SavedSlot, ARosterOfRandomBytesChangesOnlyWhereANameGetsItsEndOrAFaceItsSavedCode) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(99);
    std::string bytes(SLOT_COUNT * SLOT_SIZE, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    rewrite(bytes);
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        load(slot);
        save(slot);
    }
    const std::string after = roster();
    ASSERT_EQ(after.size(), bytes.size());
    // True for a position in the used part of a pilot, squadron or wingman name. The upper bounds
    // are included, because a name of full length has its 0 byte one place after its last letter.
    auto inUsedNameBytes = [](long position) {
        long offset = position % SLOT_SIZE;
        if (offset <= static_cast<long>(PILOT_NAME_MAX))
            return true;
        if (offset >= SQUADRON_NAME_OFFSET && offset <= SQUADRON_NAME_OFFSET + static_cast<long>(SQUADRON_NAME_MAX))
            return true;
        long entry = offset - WINGMEN_OFFSET;
        return entry >= 0 && entry % WINGMAN_ENTRY_SIZE <= static_cast<long>(WINGMAN_NAME_MAX);
    };
    auto isFaceByte = [](long position) {
        long entry = position % SLOT_SIZE - WINGMEN_OFFSET;
        return entry >= 0 && entry % WINGMAN_ENTRY_SIZE == WINGMAN_FACE_OFFSET;
    };
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] == bytes[i])
            continue;
        const auto before = static_cast<std::uint8_t>(bytes[i]);
        // A face code inside the table may change, but only to the code its label is saved under.
        // A code beyond the table has no label and must stay, so a change there falls through to
        // the name checks and fails.
        if (isFaceByte(static_cast<long>(i)) && before < FACE_TABLE.size()) {
            EXPECT_EQ(encodeLabel(FACE_TABLE, FACE_TABLE[before]), static_cast<std::uint8_t>(after[i])) << "byte " << i;
            continue;
        }
        EXPECT_TRUE(inUsedNameBytes(static_cast<long>(i))) << "byte " << i;
        EXPECT_EQ(after[i], '\0') << "byte " << i;
    }
}
