/*
 * Drives savePilot through its questions and checks the bytes left in roster.dat, the backup file
 * and the screens shown. A save asks for confirmation, then asks again if the slot on disk differs
 * from the one remembered in the SaveGuard at load time, or if the backup cannot be made. The
 * Confirmation tests therefore load first, let another writer change the file, and save last,
 * passing the same guard from save to save to stand for one run. The MeddledRun tests do this
 * inside the real program loop, with a terminal that rewrites the roster just before a chosen
 * answer. Expected files are built byte by byte from the original, so a stray write elsewhere in
 * the roster also fails a test.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/interruption.h"
#include "roster/roster_file.h"
#include "screens/pilot_list.h"
#include "screens/save_confirmation.h"
#include "screens/wingman_exchange.h"
#include "support/foreign_lock.h"
#include "support/roster_builder.h"
#include "support/saved_slot.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {
// Loads in these tests never wait for another program.
NoInterrupts noInterrupts;
}  // namespace

namespace {

// The confirmation before saving, driven by typed answers.
struct Confirmation : SavedSlot {
    ScriptedTerminal terminal;
    Console console{Screen{}, terminal};
    bool editDone = false;

    // Loads slot 1, lets meanwhile change the file as another program would, then saves the pilot
    // with rank MAJ.
    void answer(std::initializer_list<std::string> lines, const std::function<void()>& meanwhile = {}) {
        terminal.lines.assign(lines.begin(), lines.end());
        // The load has to come before meanwhile: the guard then remembers the old slot and
        // savePilot can notice the change. The other way round, the changed bytes would be loaded
        // as the starting point and no second question would come.
        load(1);
        if (meanwhile)
            meanwhile();
        pilot.rank = "MAJ";
        editDone = savePilot(console, game, pilot, wingmen, 1, guard).written;
    }
    // A save by the copy of the editor whose records and guard are given.
    bool saveAs(const PilotRecord& other, const WingmanTable& otherWingmen, SaveGuard& otherGuard,
                std::initializer_list<std::string> lines) {
        // Nothing is loaded here, so records and guard go in as the previous save left them.
        // Clearing the snapshots makes index 0 this save's first question.
        terminal.lines.assign(lines.begin(), lines.end());
        terminal.snapshots.clear();
        return savePilot(console, game, other, otherWingmen, 1, otherGuard).written;
    }
    std::string backup() const { return readFileBytes(folder / "roster.dat.bak"); }
    // Starts from a roster whose slot 1 holds rank WO2, so that a save of MAJ changes it.
    void rewriteWithRankWo2(unsigned seed) {
        std::string bytes = noiseRoster(seed);
        // Code 2 is WO2; the other codes these tests use are 3 for WO3, 7 for CPT, 8 for MAJ and
        // 10 for COL.
        setSlotByte(bytes, 1, RANK_OFFSET, 2);
        rewrite(bytes);
    }
};

}  // namespace

TEST_F(Confirmation, YesAnswersSaveAndNoAnswersLeaveTheFileAsItWas) {
    struct Case {
        std::string answer;
        bool saves;
    };
    const Case cases[] = {{"y", true},  {"yes", true}, {"Y", true},  {"Yes", true},
                          {"n", false}, {"N", false},  {"no", false}};
    for (const Case& c : cases) {
        // A yes leaves MAJ in the slot, so each answer needs a fresh roster, or a later no could
        // not be told from a save.
        rewrite(noiseRoster(28));
        editDone = false;
        terminal.snapshots.clear();
        answer({c.answer});
        std::string expected = original;
        if (c.saves)
            setSlotByte(expected, 1, RANK_OFFSET, 8);
        EXPECT_EQ(roster(), expected) << c.answer;
        EXPECT_EQ(editDone, c.saves) << c.answer;
        // With the file unchanged since the load and the backup writable, the confirmation is the
        // sole question.
        EXPECT_EQ(terminal.snapshots.size(), 1u);
    }
}

TEST_F(Confirmation, AWrongAnswerBringsTheMessageAndThePaddedArrowUntilYOrN) {
    answer({"x", "", "Y"});
    ASSERT_EQ(terminal.snapshots.size(), 3u);
    const Screen& question = terminal.snapshots[0];
    // Fourteen blank rows put the question on row 15 and its arrow on row 16.
    std::vector<std::string> expectedRows(14, "");
    expectedRows.push_back("    Are you sure you want to change this pilot record?");
    expectedRows.push_back("    -->");
    EXPECT_EQ(screenRows(question), expectedRows);
    EXPECT_EQ(coloursAt(question, 5, 15, 50), std::string(50, 'L'));
    // Four blanks, three cells of arrow and one blank put the answer in column 9.
    EXPECT_EQ(question.column, 9);
    EXPECT_EQ(question.row, 16);
    EXPECT_EQ(question.colour, VALUE_COLOUR);

    // Both the x and the empty line count as wrong. The message takes over row 16 and the arrow
    // moves to row 17 with one more blank, so typing starts in column 10. The second wrong answer
    // redraws the same rows instead of moving further down.
    for (std::size_t n : {1u, 2u}) {
        const Screen& again = terminal.snapshots[n];
        EXPECT_EQ(rowText(again, 15), "    Are you sure you want to change this pilot record?");
        EXPECT_EQ(rowText(again, 16), "    Please type in a 'Y' or 'N'.");
        EXPECT_EQ(rowBytes(again, 17).substr(0, 12), "    -->     ");
        EXPECT_EQ(coloursAt(again, 5, 16, 28), std::string(28, 'L'));
        EXPECT_EQ(again.column, 10);
        EXPECT_EQ(again.row, 17);
        EXPECT_EQ(again.colour, VALUE_COLOUR);
    }
    std::string expected = original;
    setSlotByte(expected, 1, RANK_OFFSET, 8);
    EXPECT_EQ(roster(), expected);
    EXPECT_TRUE(editDone);
}

TEST_F(Confirmation, ASlotChangedOnDiskSinceItsLoadIsOnlyOverwrittenAfterASecondYes) {
    struct Case {
        const char* change;
        int slot;
        int offset;
        std::initializer_list<std::string> answers;
        bool asks;
        bool saves;
        const char* shownChange = "";  // under the question, as the slot was loaded -> as it was found
    };
    // The first two changes lie outside what the save compares: another slot, and bytes of this
    // slot beyond SLOT_OWNED_SIZE. The others lie inside it and bring the second question, even
    // where the byte belongs to no field and can be described just in general words.
    const Case cases[] = {
        {"another slot's rank", 2, RANK_OFFSET, {"y"}, false, true},
        {"the simulation's bytes after the last field", 1, SLOT_OWNED_SIZE + 1, {"y"}, false, true},
        {"this slot's rank, then no", 1, RANK_OFFSET, {"y", "n"}, true, false, "rank: \"WO2\" -> \"WO3\""},
        {"this slot's status, then yes",
         1,
         STATUS_OFFSET,
         {"y", "Y"},
         true,
         true,
         "status: \"Replacement\" -> \"Active\""},
        {"a byte of this slot's name room after the name, then yes",
         1,
         NAME_ROOM - 2,
         {"y", "x", "yes"},
         true,
         true,
         "name: bytes after the name differ; a save keeps them"},
        {"a byte of this slot's wingman name room after the name, then yes",
         1,
         WINGMEN_OFFSET + WINGMAN_ENTRY_SIZE * 3 + WINGMAN_NAME_MAX - 1,
         {"y", "y"},
         true,
         true,
         "wingmen.D.name: bytes after the name differ; a save keeps them"},
        {"the byte between the rank and the status, then yes",
         1,
         RANK_OFFSET + 1,
         {"y", "y"},
         true,
         true,
         "Only bytes this editor does not know were changed; a save keeps them."},
    };
    for (const Case& c : cases) {
        rewriteWithRankWo2(29);
        std::string changed = original;
        // Flipping the lowest bit makes the byte differ whatever the noise put there. For the rank
        // it turns 2 into 3, which is why the screen shows WO2 becoming WO3.
        setSlotByte(changed, c.slot, c.offset, static_cast<std::uint8_t>(slotByte(original, c.slot, c.offset) ^ 1));
        terminal.snapshots.clear();
        answer(c.answers, [&] { writeFileBytes(folder / "roster.dat", changed); });

        // Starting from the changed file states the rule for bytes that are not fields: they stay
        // as the other program wrote them, even after a yes.
        std::string expected = changed;
        if (c.saves) {
            // The pilot as loaded, with its new rank, over whatever the other program wrote.
            for (int offset : {RANK_OFFSET, STATUS_OFFSET})
                setSlotByte(expected, 1, offset, slotByte(original, 1, offset));
            setSlotByte(expected, 1, RANK_OFFSET, 8);
        }
        EXPECT_EQ(roster(), expected) << c.change;
        EXPECT_EQ(editDone, c.saves) << c.change;
        if (!c.asks) {
            EXPECT_EQ(terminal.snapshots.size(), 1u) << c.change;
            continue;
        }
        // At least two and not exactly two, because the case with an x in its answers is asked a
        // third time.
        ASSERT_GE(terminal.snapshots.size(), 2u) << c.change;
        const Screen& question = terminal.snapshots[1];
        // Thirteen blank rows leave rows 14 and 15 for the two-line question, so its arrow stands
        // on row 16 like that of the plain confirmation; the change follows on row 18.
        std::vector<std::string> expectedRows(13, "");
        expectedRows.push_back("    roster.dat was changed by another program since this pilot was loaded.");
        expectedRows.push_back("    Do you want to overwrite it with this pilot record?");
        expectedRows.push_back("    -->");
        expectedRows.push_back("");
        expectedRows.push_back("    " + std::string(c.shownChange));
        EXPECT_EQ(screenRows(question), expectedRows) << c.change;
        EXPECT_EQ(coloursAt(question, 5, 14, 70), std::string(70, 'L'));
        EXPECT_EQ(question.column, 9);
        EXPECT_EQ(question.row, 16);
        EXPECT_EQ(question.colour, VALUE_COLOUR);
    }
}

TEST_F(Confirmation, TheOverwriteQuestionListsSevenChangesCutToTheScreenAndCountsTheRest) {
    rewriteWithRankWo2(33);
    std::string start = original;
    setSquadronName(start, 1, std::string(30, 'Q'));
    // The long squadron name has to be in the file before the load, so that both the old and the
    // new value in the list are 30 letters long.
    rewrite(start);
    std::string changed = original;
    setPilotName(changed, 1, "Someone Else");
    setSquadronName(changed, 1, std::string(30, 'S'));
    for (int medal = 0; medal < 8; ++medal)
        setSlotByte(changed, 1, MEDALS_OFFSET + medal, static_cast<std::uint8_t>(medal + 1));
    // This makes eleven changes: the name, the squadron name, eight medals and one byte that is no
    // known field. Seven are listed, leaving three medals and that byte for "and 4 more".
    setSlotByte(changed, 1, RANK_OFFSET + 1, static_cast<std::uint8_t>(slotByte(original, 1, RANK_OFFSET + 1) ^ 1));
    answer({"y", "x", "n"}, [&] { writeFileBytes(folder / "roster.dat", changed); });
    EXPECT_EQ(roster(), changed);

    // The re-prompt stands on rows 16 and 17, clear of the list.
    ASSERT_EQ(terminal.snapshots.size(), 3u);
    const Screen& again = terminal.snapshots[2];
    const std::vector<std::string> rows = screenRows(again);
    // Rows 18 to 25 hold seven changes and the count, so the list reaches exactly to the bottom of
    // the screen.
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[15], "    Please type in a 'Y' or 'N'.");
    EXPECT_EQ(rows[16], "    -->");
    const std::string loadedName = nameText(pilot.name);
    const std::string loadedSquadron = nameText(pilot.squadronName);
    const std::vector<std::string> listed(rows.begin() + 17, rows.end());
    // The squadron line would take 86 cells: 4 of indent, 15 up to the first quoted letter, 30
    // letters, 6 between the names, 30 letters and a closing quote. It is cut to 77 and three dots
    // to fit the 80 columns.
    const std::vector<std::string> expected = {
        "    name: \"" + loadedName + "\" -> \"Someone Else\"",
        ("    squadronName: \"" + loadedSquadron + "\" -> \"" + std::string(30, 'S') + "\"").substr(0, 77) + "...",
        "    medals.CMOH: " + std::to_string(slotByte(original, 1, MEDALS_OFFSET)) + " -> 1",
        "    medals.DFC: " + std::to_string(slotByte(original, 1, MEDALS_OFFSET + 1)) + " -> 2",
        "    medals.SS: " + std::to_string(slotByte(original, 1, MEDALS_OFFSET + 2)) + " -> 3",
        "    medals.BSV: " + std::to_string(slotByte(original, 1, MEDALS_OFFSET + 3)) + " -> 4",
        "    medals.ACV: " + std::to_string(slotByte(original, 1, MEDALS_OFFSET + 4)) + " -> 5",
        "    and 4 more",
    };
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(rowBytes(again, 19).size(), 80u);
    EXPECT_EQ(again.row, 17);
}

TEST_F(Confirmation, PhoenixBytesAnotherProgramChangedAreNamedWithWhatThisPilotsSaveDoesToThem) {
    // Between the load and the save another program turns bytes 205-207 from 1, 2, 3 into 7, 8, 9.
    // A count of 0 clears all four bytes; any other count writes the first alone.
    struct Case {
        std::uint8_t loadedFirstByte;  // 0: no phoenixes; 251: 5
        long savedPhoenixes;
        const char* shownChange;
        // The four bytes the slot should hold afterwards. Loading 0 and saving 5 gives 251, 7, 8,
        // 9: the first byte is the new count and the rest come from the other program, not from
        // the 1, 2, 3 that were loaded.
        std::array<std::uint8_t, PHOENIX_FIELD_SIZE> written;
    };
    const Case cases[] = {
        {0, 0, "phoenixes: bytes 205-207 differ; a save with 0 phoenixes clears them", {0, 0, 0, 0}},
        {251, 5, "phoenixes: bytes 205-207 differ; a save keeps them", {251, 7, 8, 9}},
        {0, 5, "phoenixes: bytes 205-207 differ; a save keeps them", {251, 7, 8, 9}},
        {251, 0, "phoenixes: bytes 205-207 differ; a save with 0 phoenixes clears them", {0, 0, 0, 0}},
    };
    // The string is taken by value, so passing original builds a changed copy and leaves original
    // as it was.
    auto withPhoenixBytes = [](std::string bytes, const std::array<std::uint8_t, PHOENIX_FIELD_SIZE>& phoenixBytes) {
        for (int at = 0; at < PHOENIX_FIELD_SIZE; ++at)
            setSlotByte(bytes, 1, PHOENIX_OFFSET + at, phoenixBytes[static_cast<std::size_t>(at)]);
        return bytes;
    };
    for (const Case& c : cases) {
        rewrite(withPhoenixBytes(noiseRoster(34), {c.loadedFirstByte, 1, 2, 3}));
        const std::string changed = withPhoenixBytes(original, {c.loadedFirstByte, 7, 8, 9});
        // The steps are spelled out instead of calling answer(), which would also set the rank to
        // MAJ; here the phoenix bytes are to be the one difference in the slot.
        load(1);
        writeFileBytes(folder / "roster.dat", changed);
        pilot.phoenixes = static_cast<decltype(pilot.phoenixes)>(c.savedPhoenixes);
        terminal.snapshots.clear();
        terminal.lines.assign({"y", "y"});
        EXPECT_TRUE(savePilot(console, game, pilot, wingmen, 1, guard).written) << c.shownChange;
        ASSERT_EQ(terminal.snapshots.size(), 2u) << c.shownChange;
        const std::vector<std::string> rows = screenRows(terminal.snapshots[1]);
        // Taking all rows from 18 to the end shows that this line is the whole list, with no
        // second entry for the count itself.
        EXPECT_EQ(std::vector<std::string>(rows.begin() + 17, rows.end()),
                  std::vector<std::string>{"    " + std::string(c.shownChange)});
        EXPECT_EQ(roster(), withPhoenixBytes(changed, c.written)) << c.shownChange;
    }
}

TEST_F(Confirmation, NameRoomBytesAnotherProgramChangedAreToldAsKeptOrWrittenOverByTheNameSaved) {
    // The loaded name is "Pilot 2" (bytes 0-7); another program changes bytes 10 and 12 after it.
    struct Case {
        const char* savedName;
        const char* shownChange;
    };
    // A name is saved with its ending zero byte. "Pilot 2 b" ends with its zero at byte 9 and
    // touches neither changed byte; "Pilot Two!" puts its zero at 10 and covers one of them;
    // "Pilot Twelve" puts it at 12 and covers both.
    const Case cases[] = {
        {"Pilot 2", "name: bytes after the name differ; a save keeps them"},
        {"Pilot 2 b", "name: bytes after the name differ; a save keeps them"},
        {"Pilot Two!", "name: bytes after the name differ; a save writes over some of them"},
        {"Pilot Twelve", "name: bytes after the name differ; a save writes over them"},
    };
    for (const Case& c : cases) {
        rewrite(noiseRoster(35));
        std::string changed = original;
        for (int offset : {10, 12})
            setSlotByte(changed, 1, offset, static_cast<std::uint8_t>(slotByte(original, 1, offset) ^ 1));
        load(1);
        writeFileBytes(folder / "roster.dat", changed);
        storeName(pilot.name, c.savedName, PILOT_NAME_MAX);
        terminal.snapshots.clear();
        terminal.lines.assign({"y", "y"});
        EXPECT_TRUE(savePilot(console, game, pilot, wingmen, 1, guard).written) << c.savedName;
        ASSERT_EQ(terminal.snapshots.size(), 2u) << c.savedName;
        EXPECT_EQ(rowText(terminal.snapshots[1], 18), "    " + std::string(c.shownChange));
        // Writing the name over the other program's bytes gives the expected file: bytes past the
        // zero keep their changed values.
        setPilotName(changed, 1, c.savedName);
        EXPECT_EQ(roster(), changed) << c.savedName;
    }
}

TEST_F(Confirmation, OfTwoCopiesThatLoadedTheSameSlotTheLaterSaveAsksAndItsOwnNextSaveDoesNot) {
    rewriteWithRankWo2(31);
    PilotRecord otherPilot;
    WingmanTable otherWingmen;
    SaveGuard otherGuard;
    // The second copy remembers the slot as it stands before the first copy saves; that old
    // picture is what makes its later save ask.
    otherGuard.slotOnDisk = loadPilot(game, 1, otherPilot, otherWingmen, noInterrupts);
    otherPilot.rank = "CPT";

    answer({"y"});  // this copy saves MAJ first
    std::string withMaj = original;
    setSlotByte(withMaj, 1, RANK_OFFSET, 8);
    ASSERT_EQ(roster(), withMaj);

    // The no answers the second question, so the first copy's MAJ has to survive.
    EXPECT_FALSE(saveAs(otherPilot, otherWingmen, otherGuard, {"y", "n"}));
    EXPECT_EQ(terminal.snapshots.size(), 2u);
    EXPECT_EQ(roster(), withMaj);

    EXPECT_TRUE(saveAs(otherPilot, otherWingmen, otherGuard, {"y", "y"}));
    // Both copies started from the same bytes, so the result is the original with CPT alone;
    // nothing of the first copy's rank is left.
    std::string withCpt = original;
    setSlotByte(withCpt, 1, RANK_OFFSET, 7);
    EXPECT_EQ(roster(), withCpt);

    // What it wrote is now what it has on disk: its next save asks nothing more.
    otherPilot.rank = "COL";
    EXPECT_TRUE(saveAs(otherPilot, otherWingmen, otherGuard, {"y"}));
    EXPECT_EQ(terminal.snapshots.size(), 1u);
    setSlotByte(withCpt, 1, RANK_OFFSET, 10);
    EXPECT_EQ(roster(), withCpt);
}

TEST_F(Confirmation, TheFirstSaveOfARunBacksUpTheRosterAndLaterSavesKeepThatBackup) {
    rewriteWithRankWo2(32);
    answer({"y"});
    EXPECT_EQ(backup(), original);
    // Shows that the save did change the roster, so the match above means the backup was taken
    // before the write.
    EXPECT_NE(roster(), original);

    pilot.rank = "CPT";
    // The same guard is passed on, and it records that this run already has its backup; making
    // another here would replace the original with the MAJ roster.
    EXPECT_TRUE(saveAs(pilot, wingmen, guard, {"y"}));
    EXPECT_EQ(backup(), original);
    // The temporary name may not be left behind once the backup is in place.
    EXPECT_FALSE(std::filesystem::exists(folder / "roster.dat.bak.tmp"));

    // A new run replaces the old backup with the roster as that run found it.
    const std::string beforeNextRun = roster();
    // An empty guard stands for a restarted program. The load inside answer() fills in its slot
    // again, but the backup still counts as not made.
    guard = SaveGuard{};
    answer({"y"});
    EXPECT_EQ(backup(), beforeNextRun);
}

TEST_F(Confirmation, ABackupThatCannotBeWrittenIsToldAndTheSaveGoesOnWithoutItOnlyAfterAYes) {
    std::filesystem::create_directory(folder / "roster.dat.bak");
    // A file inside keeps the directory from being empty, so it cannot simply be replaced by the
    // new backup.
    writeFileBytes(folder / "roster.dat.bak" / "in the way", "x");
    // The y confirms the save and the n declines to go on without a backup; declining has to leave
    // the roster untouched.
    answer({"y", "n"});
    EXPECT_FALSE(editDone);
    EXPECT_EQ(roster(), original);
    ASSERT_EQ(terminal.snapshots.size(), 2u);
    std::vector<std::string> expectedRows(13, "");
    expectedRows.push_back("    roster.dat.bak could not be replaced (Is a directory).");
    expectedRows.push_back("    Save without a backup? (Y/N)");
    expectedRows.push_back("    -->");
    EXPECT_EQ(screenRows(terminal.snapshots[1]), expectedRows);

    // Yes writes the pilot all the same, and the backup is no more made than before.
    EXPECT_TRUE(saveAs(pilot, wingmen, guard, {"y", "y"}));
    EXPECT_EQ(slotByte(roster(), 1, RANK_OFFSET), 8);
    // Saving without a backup does not count as having made one, so the next save of the run tries
    // again.
    EXPECT_FALSE(guard.backupMade);

    // Once the backup can be written, the same run makes it at its next save.
    const std::string beforeBackup = roster();
    std::filesystem::remove_all(folder / "roster.dat.bak");
    pilot.rank = "CPT";
    EXPECT_TRUE(saveAs(pilot, wingmen, guard, {"y"}));
    // No question about the backup comes this time. The copy made now holds the roster as this
    // save found it, with MAJ from the save before, not the bytes the run began with.
    EXPECT_EQ(terminal.snapshots.size(), 1u);
    EXPECT_EQ(backup(), beforeBackup);
}

TEST_F(Confirmation, ARosterLockedByAnotherProgramIsToldAndTheEditsStay) {
    {
        // Empty until meanwhile runs, so the load happens before the lock is taken; the end of the
        // block releases it again.
        std::optional<ForeignLock> other;
        // The empty line answers the prompt to hit Enter under the message.
        answer({"y", ""}, [&] { other.emplace(folder / "roster.dat"); });
    }
    EXPECT_FALSE(editDone);
    EXPECT_EQ(roster(), original);
    ASSERT_EQ(terminal.snapshots.size(), 2u);
    const Screen& told = terminal.snapshots[1];
    EXPECT_EQ(rowText(told, 17), "Pilot not saved: roster.dat is locked by another program.");
    EXPECT_EQ(rowText(told, 18), "Please hit <Enter> to continue...");

    // Once the other program lets go, the same edits save.
    terminal.snapshots.clear();
    terminal.lines.assign({"y"});
    // Called directly because answer() would load the slot again and throw away the edits this
    // part is about.
    EXPECT_TRUE(savePilot(console, game, pilot, wingmen, 1, guard).written);
    EXPECT_EQ(slotByte(roster(), 1, RANK_OFFSET), 8);
}

namespace {

// A player's terminal; just before the answer at read number atRead, another program rewrites
// the roster.
struct MeddledTerminal : ScriptedTerminal {
    std::size_t atRead = 0;
    std::function<void()> meddle;
    std::string readLine(const Screen& screen, const HelpPage& help) override {
        // The base class adds its snapshot during the call below, so the size here is the number
        // of reads already answered. With atRead 5 the file changes before the sixth answer, and
        // once only, since the size then moves on. meddle has to be set by then, as calling an
        // empty std::function throws.
        if (snapshots.size() == atRead)
            meddle();
        return ScriptedTerminal::readLine(screen, help);
    }
};

// A whole run whose roster slot 1 changes on disk while its pilot is being saved.
struct MeddledRun : ::testing::Test {
    TempFolder folder;
    MeddledTerminal terminal;
    Console console{Screen{}, terminal};
    // Members are built in the order they are declared, so the folder, terminal and console have
    // to stand above the program that uses them.
    Session program{console, gameFolderAt(folder.dir)};
    std::string original = noiseRoster(30);
    std::string meddled = original;

    void SetUp() override {
        setSlotByte(original, 1, RANK_OFFSET, 2);
        // Copied again after the rank is set, because the copy made at construction still has the
        // noise rank.
        meddled = original;
        writeFileBytes(folder / "roster.dat", original);
        // One change hits a field and the next a byte of the name room after the name, so a test
        // can tell what a save overwrites from what it keeps.
        setSlotByte(meddled, 1, STATUS_OFFSET, static_cast<std::uint8_t>(slotByte(original, 1, STATUS_OFFSET) ^ 1));
        setSlotByte(meddled, 1, NAME_ROOM - 1, static_cast<std::uint8_t>(slotByte(original, 1, NAME_ROOM - 1) ^ 1));
        terminal.meddle = [this] { writeFileBytes(folder / "roster.dat", meddled); };
    }
    void run(std::size_t atRead, std::initializer_list<std::string> lines) {
        terminal.atRead = atRead;
        terminal.lines.assign(lines.begin(), lines.end());
        EXPECT_EQ(runProgram(program), 0);
    }
    std::string roster() const { return readFileBytes(folder / "roster.dat"); }
};

}  // namespace

TEST_F(MeddledRun, NoToOverwritingGoesBackToTheEditingLoopWithTheEditKept) {
    // Reads count from 0: a, 2, r, 8 and e reach the confirmation at read 5, where the file
    // changes just before the y. Snapshot 6 is then the overwrite question and snapshot 7 the
    // editing screen after the no, still showing CPT. One q leaves the editing, the other the
    // program.
    run(5, {"a", "2", "r", "8", "e", "y", "n", "q", "q"});
    EXPECT_EQ(roster(), meddled);
    EXPECT_EQ(rowText(terminal.snapshots.at(6), 14),
              "    roster.dat was changed by another program since this pilot was loaded.");
    EXPECT_TRUE(rowText(terminal.snapshots.at(7), 1).starts_with("Name/Rank : CPT"))
        << rowText(terminal.snapshots.at(7), 1);
    EXPECT_EQ(rowText(terminal.snapshots.at(7), 20), "What information do you wish to change?");
}

TEST_F(MeddledRun, YesToOverwritingSavesThePilotOverTheOtherProgramsFieldsButNotItsOtherBytes) {
    // A single q is enough here, because a completed save already returns to the main menu.
    run(5, {"a", "2", "r", "8", "e", "y", "y", "q"});
    std::string expected = original;
    // Choice 8 in the rank list is stored as 7. The status stays as in the original, since the
    // loaded pilot is written over the other program's value.
    setSlotByte(expected, 1, RANK_OFFSET, 7);
    setSlotByte(expected, 1, NAME_ROOM - 1, slotByte(meddled, 1, NAME_ROOM - 1));
    EXPECT_EQ(roster(), expected);
    // The backup holds the file as the save found it, including the other program's changes, and
    // not as it was loaded.
    EXPECT_EQ(readFileBytes(folder / "roster.dat.bak"), meddled);
}

TEST_F(MeddledRun, AnImportWhoseSaveIsNotOverwrittenStaysInTheTableAndTheRosterAsTheOtherProgramLeftIt) {
    writeFileBytes(folder / "vnokwing.dat",
                   "Imported\r\nMAJ\r\nE\r\n@\r\nA\r\n`\r\nh\r\n{\r\n\xFF\r\nZ\r\nforward  in cockpit\r\n");
    LoadedPilot loaded = loadSlot(program.folder, 1, noInterrupts);
    // The other program writes just before the confirmation is answered.
    terminal.atRead = 2;
    // The c picks the third wingman and the a the one entry in the file; y confirms and n refuses
    // to overwrite. The empty line passes the message and q leaves.
    terminal.lines = {"c", "a", "y", "n", "", "q"};
    // The outcome speaks of the save alone: it is discarded although the imported wingman stays in
    // the table in memory, as the next checks show.
    EXPECT_EQ(importWingmen(program, loaded), PilotOutcome::discarded);
    EXPECT_EQ(roster(), meddled);
    EXPECT_EQ(nameText(loaded.wingmen[2].name), "Imported");
    EXPECT_EQ(rowText(terminal.snapshots.at(5), 6), "C. Imported");
}

TEST_F(MeddledRun, AfterAnImportsOverwriteQuestionItsMessageStandsUnderTheAnswerWithTheChangesCleared) {
    struct Case {
        const char* name;
        std::vector<std::string> overwriteAnswers;
        int messageRow;  // the row under the answer
    };
    // The arrow stands on row 16 and the message comes right below it. A wrong answer moves the
    // arrow to row 17 and so the message to row 18.
    const Case cases[] = {
        {.name = "yes", .overwriteAnswers = {"y"}, .messageRow = 17},
        {.name = "no", .overwriteAnswers = {"n"}, .messageRow = 17},
        {.name = "yes after a wrong answer", .overwriteAnswers = {"x", "y"}, .messageRow = 18},
    };
    // Keeps blank rows at the bottom as well, so that cleared rows can be compared.
    auto allRows = [](const Screen& screen) {
        std::vector<std::string> rows;
        for (int row = 1; row <= SCREEN_ROWS; ++row)
            rows.push_back(rowText(screen, row));
        return rows;
    };
    for (const Case& c : cases) {
        // The previous case may have saved over the roster, so the file has to match original
        // again before the load.
        writeFileBytes(folder / "roster.dat", original);
        writeFileBytes(folder / "vnokwing.dat",
                       "Imported\r\nMAJ\r\nE\r\n@\r\nA\r\n`\r\nh\r\n{\r\n\xFF\r\nZ\r\nforward  in cockpit\r\n");
        LoadedPilot loaded = loadSlot(program.folder, 1, noInterrupts);
        // The other program writes just before the confirmation is answered.
        terminal.snapshots.clear();
        terminal.atRead = 2;
        terminal.lines = {"c", "a", "y"};
        terminal.lines.insert(terminal.lines.end(), c.overwriteAnswers.begin(), c.overwriteAnswers.end());
        terminal.lines.insert(terminal.lines.end(), {"", "q"});
        importWingmen(program, loaded);

        // The c, a and y take reads 0 to 2 and the overwrite answers follow. One answer puts the
        // message at snapshot 4, two put it at 5, and the snapshot before it is the question as
        // last asked.
        const std::size_t toldAt = 3 + c.overwriteAnswers.size();
        ASSERT_GT(terminal.snapshots.size(), toldAt) << c.name;
        const std::vector<std::string> asked = allRows(terminal.snapshots.at(toldAt - 1));
        ASSERT_EQ(asked[13], "    roster.dat was changed by another program since this pilot was loaded.") << c.name;
        // The two fields the other program changed are listed on rows 18 and 19.
        ASSERT_NE(asked[17], "") << c.name;
        ASSERT_NE(asked[18], "") << c.name;
        ASSERT_EQ(asked[19], "") << c.name;

        const std::vector<std::string> told = allRows(terminal.snapshots.at(toldAt));
        // The question stays as it was asked, with the answer typed after its arrow.
        const auto answerRow = static_cast<std::size_t>(c.messageRow - 2);
        EXPECT_EQ(std::vector<std::string>(told.begin(), told.begin() + c.messageRow - 2),
                  std::vector<std::string>(asked.begin(), asked.begin() + c.messageRow - 2))
            << c.name;
        EXPECT_TRUE(told[answerRow].starts_with(asked[answerRow] + " ") &&
                    told[answerRow].ends_with(c.overwriteAnswers.back()))
            << c.name << told[answerRow];
        // For a message on row 17 this is nine rows: two of text and seven blank ones, which shows
        // that the listed changes on rows 18 and 19 are gone.
        std::vector<std::string> expectedBottom(static_cast<std::size_t>(SCREEN_ROWS - c.messageRow + 1), "");
        expectedBottom[0] = "Wingman data imported...";
        expectedBottom[1] = "Please hit <Enter> to continue...";
        EXPECT_EQ(std::vector<std::string>(told.begin() + c.messageRow - 1, told.end()), expectedBottom) << c.name;
    }
}
