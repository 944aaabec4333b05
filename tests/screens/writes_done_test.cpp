// What a run of the editor wrote, one line each, as the shell is told at its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "screens/editor/editor_fixture.h"
#include "support/exchange_entry.h"

using namespace varnok;

namespace {

// The line for the first save of a run; a later save in the same run reports this text with an
// addition.
const std::string SAVED = "saved pilot \"Smith\" in slot 2; backup: roster.dat.bak";

struct Case {
    const char* name;
    std::vector<std::string> typed;  // from the main menu on, Q at the end included
    std::vector<std::string> writesDone;
    // Runs after the standard roster is written and before the session starts, so it may add files
    // or replace that roster. Left empty, it is skipped.
    std::function<void(const TempFolder&)> before = {};
};

}  // namespace

// Runs each script in a fresh folder and compares the whole list of reported writes, so a missing
// line, an extra one or a change of order fails. Declined and refused actions must add nothing.
TEST(WritesDone, EachWriteOfTheRunIsOneLineInTheOrderDoneAndNothingElseIs) {
    // The record goes to a folder apart from the session's, so its full path is typed and must
    // come back unchanged in the report.
    const TempFolder elsewhere;
    const std::string record = (elsewhere / "record.txt").string();
    const std::string importable =
        entry({"Rook", "MAJ", "A", "A", "A", "A", "A", "A", "A", "A", "forward  in cockpit"});
    auto withEntry = [&](const TempFolder& folder) { writeFileBytes(folder / "vnokwing.dat", importable); };
    // Wingman B's medals within what the exchange file holds, so that it can be exported.
    auto withEntryAndExportableWingman = [&](const TempFolder& folder) {
        // The entry is in the file before wingman B is exported, so the export lands behind it and
        // "a" in the later import still picks Rook.
        withEntry(folder);
        std::string roster = editorRoster();
        for (int m = 0; m < 8; ++m)
            setWingmanByte(roster, EDITED_SLOT, 1, WINGMAN_MEDALS_OFFSET + m, 1);
        writeFileBytes(folder / "roster.dat", roster);
    };
    // A declined save stays in the editor, so "n" is followed by a "q" to leave it, while after a
    // confirmed save the next line is already a main menu choice. Where the backup cannot be made
    // because a folder has its name, the script needs a second "y" to save without one.
    const std::vector<Case> cases = {
        {.name = "nothing written: a save declined, an edit left, an import declined",
         .typed = {"a", "2", "r", "8", "e", "n", "q", "b", "2", "i", "a", "a", "n", "", "q", "q"},
         .writesDone = {},
         .before = withEntry},
        {.name = "a record at a path refused, then at one taken",
         .typed = {"c", "2", "d", (elsewhere / "no such folder" / "r.txt").string(), "", record, "q"},
         .writesDone = {"wrote the record of pilot \"Smith\" in slot 2 to " + record}},
        {.name = "two saves: the backup is made by the first",
         .typed = {"a", "2", "r", "8", "e", "y", "a", "2", "r", "7", "e", "y", "q"},
         .writesDone = {SAVED, SAVED + ", made at this run's first save"}},
        {.name = "a save, an export, a record, an import, in that order",
         .typed = {"a", "2",    "e", "y", "b", "2", "e", "b", "", "q", "c", "2",
                   "d", record, "b", "2", "i", "c", "a", "y", "", "q", "q"},
         .writesDone = {SAVED, "exported wingman B \"WingB\" of pilot \"Smith\" in slot 2 to vnokwing.dat",
                        "wrote the record of pilot \"Smith\" in slot 2 to " + record,
                        SAVED + ", made at this run's first save"},
         .before = withEntryAndExportableWingman},
        {.name = "a save without a backup",
         .typed = {"a", "2", "e", "y", "y", "q"},
         .writesDone = {"saved pilot \"Smith\" in slot 2; no backup"},
         .before = [](const TempFolder& folder) { std::filesystem::create_directory(folder / "roster.dat.bak"); }},
        {.name = "a backup chain ended by a folder",
         .typed = {"a", "2", "e", "y", "q"},
         .writesDone = {SAVED, "roster.dat.bak.1 is a folder, not a backup: older backups stay behind it, and 1 "
                               "backup is kept."},
         .before =
             [](const TempFolder& folder) {
                 // With a backup already present and a folder in the next place of the chain, the
                 // save still succeeds, but the report gains a second line about the folder.
                 writeFileBytes(folder / "roster.dat.bak", editorRoster());
                 std::filesystem::create_directory(folder / "roster.dat.bak.1");
             }},
    };
    for (const Case& c : cases) {
        ScriptedSession session;
        writeFileBytes(session.folder / "roster.dat", editorRoster());
        if (c.before)
            c.before(session.folder);
        session.terminal.lines.assign(c.typed.begin(), c.typed.end());
        EXPECT_EQ(session.run(), 0) << c.name;
        // Leftover lines would mean that the run ended early, and the list below would then be
        // checked for a shorter script than the one written.
        EXPECT_TRUE(session.terminal.lines.empty()) << c.name;
        EXPECT_EQ(session.program.writesDone, c.writesDone) << c.name;
    }
}
