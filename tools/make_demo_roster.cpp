// Makes a demo folder for trying the editor: a "roster.dat" of six made-up pilots, written through
// the editor's own save, and a "varnok.dat" large enough for the phoenix line to show.
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "base/failure.h"
#include "roster/code_tables.h"
#include "roster/roster_file.h"
#include "roster/roster_layout.h"

using namespace varnok;

namespace {

// One made-up pilot: what differs from slot to slot.
struct DemoPilot {
    const char* name;
    const char* squadron;
    // Rank, insignia and status are positions in the code tables, not the codes a record stores;
    // pilotRecord looks the codes up.
    int rank;
    int insignia;
    int status;
    int missions;
    int campaigns;
    int phoenixes;
    std::uint16_t bestScore;
    std::array<const char*, 4> wingmen;
};

// The position in this array is the slot number, and the values follow the order of DemoPilot's
// fields, so a field added or moved there shifts each row here.
constexpr std::array<DemoPilot, SLOT_COUNT> DEMO_PILOTS = {{
    {"Ada Marsh", "Night Hawks", 7, 9, 1, 42, 3, 2, 41250, {"Brook", "Corran", "Dell", "Ervin"}},
    {"Tomas Ruud", "Desert Vipers", 8, 4, 1, 17, 1, 0, 22900, {"Farrow", "Gale", "Hask", "Ives"}},
    {"Lena Okafor", "Ice Wolves", 11, 12, 2, 99, 12, 5, 65000, {"Juno", "Kestrel", "Lark", "Moss"}},
    {"Piet Varga", "Jungle Cats", 5, 11, 3, 3, 0, 1, 1800, {"Nash", "Oren", "Pike", "Quill"}},
    {"Rosa Lind", "Thunder Bolts", 0, 10, 0, 0, 0, 0, 0, {"Reed", "Sable", "Thorn", "Umber"}},
    {"Sam Kato", "Grey Ghosts", 9, 6, 4, 61, 7, 3, 38775, {"Vale", "Wren", "Yarrow", "Zeno"}},
}};

PilotRecord pilotRecord(const DemoPilot& demo, int slot) {
    PilotRecord pilot;
    storeName(pilot.name, demo.name);
    storeName(pilot.squadronName, demo.squadron);
    pilot.bestScore = demo.bestScore;
    // The other scores are derived from the best one: 41250 with 42 missions gives a last score of
    // 13750 and a total of 20625 + 420 = 21045. Both must fit 16 bits; the largest total here is
    // 32500 + 990 = 33490.
    pilot.lastScore = static_cast<std::uint16_t>(demo.bestScore / 3);
    pilot.totalScore = static_cast<std::uint16_t>(demo.bestScore / 2 + 10 * demo.missions);
    // Spreads counts of 0 to 12 over the medals by slot: slot 2 starts at 6, and its next medal
    // has 11, then 16 % 13 = 3.
    for (std::size_t m = 0; m < MEDAL_COUNT; ++m)
        pilot.medals[m] = static_cast<std::int16_t>((slot * 3 + static_cast<int>(m) * 5) % 13);
    // The subscripts aren't range-checked by this code, so a position in DEMO_PILOTS must stay
    // below the size of its table.
    pilot.rank = RANK_TABLE[static_cast<std::size_t>(demo.rank)];
    pilot.insignia = INSIGNIA_TABLE[static_cast<std::size_t>(demo.insignia)];
    pilot.status = STATUS_TABLE[static_cast<std::size_t>(demo.status)];
    // From here on, settings without a field in DemoPilot cycle with the slot number: slot 5 wraps
    // round to entry 0 here and to entry 1 of the areas.
    pilot.flightConfig = FLIGHT_CONFIG_TABLE[static_cast<std::size_t>(slot % 5)];
    pilot.area = AREA_TABLE[static_cast<std::size_t>(slot % 4)];
    pilot.missions = static_cast<std::int16_t>(demo.missions);
    pilot.campaigns = static_cast<std::int16_t>(demo.campaigns);
    pilot.phoenixes = demo.phoenixes;
    pilot.cpgControls = CPG_TABLE[static_cast<std::size_t>(slot % 3)];
    pilot.enemyQuality = ENEMY_QUALITY_TABLE[static_cast<std::size_t>(slot % 4)];
    pilot.flightControl = static_cast<std::int16_t>(slot % 2);
    pilot.landings = static_cast<std::int16_t>((slot + 1) % 2);
    pilot.avoidance = 0;
    pilot.wind = 1;
    pilot.visibility = static_cast<std::int16_t>(slot % 2);
    return pilot;
}

WingmanTable wingmanTable(const DemoPilot& demo, int slot) {
    WingmanTable wingmen;
    for (std::size_t w = 0; w < WINGMAN_COUNT; ++w) {
        storeName(wingmen[w].name, demo.wingmen[w]);
        // Stays within the first six ranks: wingman 3 of slot 5 gets entry 8 % 6 = 2.
        wingmen[w].rank = RANK_TABLE[(static_cast<std::size_t>(slot) + w) % 6];
        // Neighbouring wingmen are 7 entries apart and slots 4 apart, wrapped at the table's size;
        // wingman 1 of slot 2 starts from 8 + 7 + 1 = 16.
        wingmen[w].face = FACE_TABLE[(static_cast<std::size_t>(slot) * 4 + w * 7 + 1) % FACE_TABLE.size()];
        for (std::size_t m = 0; m < MEDAL_COUNT; ++m)
            wingmen[w].medals[m] = static_cast<std::int16_t>((w + m + static_cast<std::size_t>(slot)) % 4);
    }
    return wingmen;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: varnok-make-demo FOLDER\n";
        return 2;
    }
    const GameFolder folder = gameFolderAt(argv[1]);
    std::filesystem::create_directories(folder.dir);
    // Checked before anything is written, so a second run on the same folder keeps edits made to
    // the roster and still exits with 0.
    if (std::filesystem::exists(rosterPath(folder))) {
        std::cerr << rosterPath(folder).string() << " exists already; it is left as it is.\n";
        return 0;
    }
    try {
        // Lays out all the slots as zero bytes before writePilot fills them one by one. The
        // temporary stream closes at the end of the statement, so the bytes are written out before
        // the first save opens the file.
        std::ofstream(rosterPath(folder), std::ios::binary) << std::string(SLOT_COUNT * SLOT_SIZE, '\0');
        std::ofstream(simulationPath(folder), std::ios::binary).close();
        for (int slot = 0; slot < SLOT_COUNT; ++slot) {
            const DemoPilot& demo = DEMO_PILOTS[static_cast<std::size_t>(slot)];
            writePilot(folder, slot, pilotRecord(demo, slot), wingmanTable(demo, slot));
        }
        // resize_file needs an existing file, hence the empty one created above; growing it adds
        // zero bytes, up to one past the probe size.
        std::filesystem::resize_file(simulationPath(folder), PHOENIX_PROBE_SIZE + 1);
    } catch (const IoFailure& failure) {
        std::cerr << failureLine(failure) << "\n";
        return failure.code;
    }
    std::cout << "Demo roster written to " << rosterPath(folder).string() << "\n";
    return 0;
}
