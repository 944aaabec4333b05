#pragma once
// A fixture for saves: a noise roster in a temporary folder and one slot loaded into records.
#include <gtest/gtest.h>

#include <string>

#include "roster/roster_file.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

// A roster in a temporary folder with one slot loaded into records; guard remembers the load.
struct SavedSlot : ::testing::Test {
    TempFolder folder;
    GameFolder game = gameFolderAt(folder.dir);
    std::string original = noiseRoster(21);
    PilotRecord pilot;
    WingmanTable wingmen;
    SaveGuard guard;
    NoInterrupts noInterrupts;

    void SetUp() override { writeFileBytes(folder / "roster.dat", original); }
    void load(int slot) { guard.slotOnDisk = loadPilot(game, slot, pilot, wingmen, noInterrupts); }
    void save(int slot) { writePilot(game, slot, pilot, wingmen); }
    std::string roster() const { return readFileBytes(folder / "roster.dat"); }
    void rewrite(const std::string& bytes) {
        original = bytes;
        writeFileBytes(folder / "roster.dat", bytes);
    }
};
