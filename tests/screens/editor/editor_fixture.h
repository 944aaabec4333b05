#pragma once
// A roster with a known pilot in slot 1 (the second entry of the pilot list) and a session that
// opens it with main-menu letter A.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "roster/roster_layout.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

// The screen reads of an editing session: the main menu, the pilot list, the first pilot screen.
constexpr std::size_t MAIN_MENU_READ = 0;
constexpr std::size_t PILOT_LIST_READ = 1;
constexpr std::size_t PILOT_SCREEN_READ = 2;

constexpr int EDITED_SLOT = 1;
constexpr char SQUADRON_30[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";

// Slot 1: "Smith", CPT, a 30-character squadron, "101st air assault division", medals 5 0 12 255
// 1 10 100 200, 7 missions and 3 campaigns, 3 phoenixes, scores last 40000 / best 65535 / total
// 123, status "Replacement", "Training", "Central Europe", switches CP/G 0, enemy 0, flight
// control 1, landings 0, avoidance 1, wind 1, visibility 5, wingmen "WingA" to "WingD".
inline std::string editorRoster() {
    std::string roster = noiseRoster(11);
    setPilotName(roster, EDITED_SLOT, "Smith");
    setSlotByte(roster, EDITED_SLOT, RANK_OFFSET, 7);
    setSquadronName(roster, EDITED_SLOT, SQUADRON_30);
    setSlotByte(roster, EDITED_SLOT, INSIGNIA_OFFSET, 12);
    const int medals[] = {5, 0, 12, 255, 1, 10, 100, 200};
    for (int m = 0; m < 8; ++m)
        setSlotByte(roster, EDITED_SLOT, MEDALS_OFFSET + m, static_cast<std::uint8_t>(medals[m]));
    setSlotWord(roster, EDITED_SLOT, MISSION_WORD_OFFSET, 307);
    setSlotByte(roster, EDITED_SLOT, PHOENIX_OFFSET, 253);
    setSlotWord(roster, EDITED_SLOT, LAST_SCORE_OFFSET, 40000);
    setSlotWord(roster, EDITED_SLOT, BEST_SCORE_OFFSET, 65535);
    setSlotWord(roster, EDITED_SLOT, TOTAL_SCORE_OFFSET, 123);
    setSlotByte(roster, EDITED_SLOT, STATUS_OFFSET, 0);
    setSlotByte(roster, EDITED_SLOT, FLIGHT_CONFIG_OFFSET, 0);
    setSlotByte(roster, EDITED_SLOT, AREA_OFFSET, 0);
    setSlotByte(roster, EDITED_SLOT, CPG_OFFSET, 0);
    setSlotByte(roster, EDITED_SLOT, ENEMY_QUALITY_OFFSET, 0);
    setSlotByte(roster, EDITED_SLOT, FLIGHT_CONTROL_OFFSET, 1);
    setSlotByte(roster, EDITED_SLOT, LANDINGS_OFFSET, 0);
    setSlotByte(roster, EDITED_SLOT, AVOIDANCE_OFFSET, 1);
    setSlotByte(roster, EDITED_SLOT, WIND_OFFSET, 1);
    setSlotByte(roster, EDITED_SLOT, VISIBILITY_OFFSET, 5);
    return roster;
}

// A session over editorRoster() whose player has typed A and 2.
struct EditorRun {
    ScriptedSession session;
    std::string roster = editorRoster();

    // Queues the lines after A and 2, and a final Q at the main menu; runs; expects a clean exit.
    void runEditing(const std::vector<std::string>& lines) {
        writeFileBytes(session.folder / "roster.dat", roster);
        session.type({"a", "2"});
        session.terminal.lines.insert(session.terminal.lines.end(), lines.begin(), lines.end());
        session.type({"q"});
        ASSERT_EQ(session.run(), 0);
        EXPECT_TRUE(session.terminal.lines.empty());
    }
    std::string savedRoster() { return readFileBytes(session.folder / "roster.dat"); }
    // The roster as it was, with the given slot bytes changed.
    std::string rosterWith(const std::vector<std::pair<int, std::uint8_t>>& slotBytes) const {
        std::string expected = roster;
        for (auto [offset, byte] : slotBytes)
            setSlotByte(expected, EDITED_SLOT, offset, byte);
        return expected;
    }
    const Screen& read(std::size_t n) const { return session.snapshot(n); }
    // The screen the player sees once `typed` of the lines given to runEditing have been answered:
    // 0 is the first pilot screen, 1 the screen the first edit-menu letter opens.
    const Screen& afterTyping(std::size_t typed) const { return session.afterTyping(PILOT_SCREEN_READ + typed); }
};

struct EditorTest : ::testing::Test, EditorRun {};
