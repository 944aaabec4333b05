// The roster commands of the real program on real files: what they print, the bytes they write,
// and everything they refuse without writing a byte.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <map>
#include <random>
#include <sstream>

#include "e2e/pty_session.h"
#include "report/pilot_report.h"
#include "roster/roster_file.h"
#include "support/binary_run.h"
#include "support/foreign_lock.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

// The slot most tests change (shown as 2), with a mission word of 3 campaigns and 7 missions.
constexpr int SLOT = 1;
// The word is campaigns x 100 + missions, so 307 is 3 x 100 + 7. Expected values further down rest
// on it, such as 312 after missions=12.
constexpr std::uint16_t MISSION_WORD = 307;

// A roster whose every slot holds what no editor would write: any code in label and switch bytes,
// names of any bytes but 0 and 2, any mission word and phoenix byte.
std::string hostileRoster(unsigned seed) {
    // The bytes that no setter below reaches keep what noiseRoster put there. The generator is
    // seeded with a plain number, so its draws repeat on each run and a failing seed can be run
    // again.
    std::string roster = noiseRoster(seed);
    std::mt19937 random(seed);
    auto byte = [&] { return static_cast<std::uint8_t>(random() & 0xFF); };
    auto nameOf = [&](std::size_t longest) {
        // The modulus gives a length from 0 to longest, both included, so an empty name and one
        // that fills its room can both come up.
        std::string name(random() % (longest + 1), ' ');
        // A byte that would end the name is drawn again; left in, it would cut the name short of
        // its drawn length.
        for (char& c : name)
            do
                c = static_cast<char>(byte());
            while (c == 0 || c == NAME_END);
        return name;
    };
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        setPilotName(roster, slot, nameOf(PILOT_NAME_MAX));
        setSquadronName(roster, slot, nameOf(SQUADRON_NAME_MAX));
        for (int offset : {INSIGNIA_OFFSET, RANK_OFFSET, STATUS_OFFSET, ENEMY_QUALITY_OFFSET, FLIGHT_CONTROL_OFFSET,
                           CPG_OFFSET, LANDINGS_OFFSET, AVOIDANCE_OFFSET, WIND_OFFSET, VISIBILITY_OFFSET, AREA_OFFSET,
                           FLIGHT_CONFIG_OFFSET, PHOENIX_OFFSET})
            setSlotByte(roster, slot, offset, byte());
        // The whole 16-bit range is drawn, so the word can pass 32767, the most that an edit may
        // store. A dump of such a slot must still apply without a complaint.
        setSlotWord(roster, slot, MISSION_WORD_OFFSET, static_cast<std::uint16_t>(random() & 0xFFFF));
        for (int w = 0; w < static_cast<int>(WINGMAN_COUNT); ++w) {
            setWingmanName(roster, slot, w, nameOf(WINGMAN_NAME_MAX));
            setWingmanByte(roster, slot, w, WINGMAN_RANK_OFFSET, byte());
            setWingmanByte(roster, slot, w, WINGMAN_FACE_OFFSET, byte());
        }
    }
    return roster;
}

// The result is for comparing only. The nanoseconds are not padded with zeros, so the text is no
// decimal fraction, but the dot keeps the two numbers apart and two different times give two
// different strings.
std::string modificationTime(const std::filesystem::path& path) {
    struct stat status {};
    // A gtest ASSERT returns from the function without a value, which a function returning a
    // string does not allow, so the check is an EXPECT.
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec);
}

// A game folder holding a roster, and the commands run in it.
struct RosterCommandRun : ::testing::Test {
    TempFolder folder;
    // The test's own copy of the bytes, which also serves as the expected content in most
    // comparisons. Changing it does not touch the disk: writeRoster has to follow before a command
    // can see the change.
    std::string roster = noiseRoster(21);

    // Gives slot 2 the known values that the tests quote. Byte 0x81 is the u with two dots in code
    // page 437, so each output shows whether the name was converted. Rank code 8 is the one
    // printed as MAJ.
    void SetUp() override {
        setSlotWord(roster, SLOT, MISSION_WORD_OFFSET, MISSION_WORD);
        setPilotName(roster, SLOT, "Kr\x81ger");
        setSlotByte(roster, SLOT, RANK_OFFSET, 8);
        writeRoster();
    }
    // Replaces the whole file with the copy in memory, so a test that calls it after a command
    // also discards what that command wrote.
    void writeRoster() const { writeFileBytes(folder / "roster.dat", roster); }
    BinaryRun run(const std::vector<std::string>& arguments, const std::string& input = "") const {
        return runBinary(folder.dir, input, arguments);
    }
    // LC_ALL takes precedence over LANG and the other LC_ variables, so the character set does not
    // depend on the environment the tests are started in.
    BinaryRun runInLocale(const std::string& locale, const std::vector<std::string>& arguments) const {
        return runBinary(folder.dir, "", arguments, {"LC_ALL=" + locale});
    }
    std::string onDisk() const { return readFileBytes(folder / "roster.dat"); }
    // Looks for the newest backup alone; the numbered ones (roster.dat.bak.1 and up) are not
    // looked for.
    bool backupMade() const { return std::filesystem::exists(folder / "roster.dat.bak"); }
};

}  // namespace

TEST_F(RosterCommandRun, ListAndShowPrintTheNamesAndTheReportInUtf8) {
    // A line end stored in a name is shown as its glyph, as on the screens.
    setPilotName(roster, 2, "Line\nend");
    // SetUp has already written the roster, so the name changed since then needs a second write.
    writeRoster();
    BinaryRun list = run({"list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.errors, "");
    // The literal is split after \x99 because a hex escape takes in every hex digit that follows,
    // and the e of "end" is one.
    EXPECT_EQ(list.output, "1  Pilot 1\n2  Kr\xc3\xbcger\n3  Line\xe2\x97\x99"
                           "end\n4  Pilot 4\n5  Pilot 5\n6  Pilot 6\n");

    PilotRecord pilot;
    WingmanTable wingmen;
    NoInterrupts noInterrupts;
    // The expected report is built inside the test from the same file, through the same report
    // code. The comparison therefore checks what show adds to it: the slot number counted from 1,
    // the line ends and the character set.
    loadPilot(gameFolderAt(folder.dir), SLOT, pilot, wingmen, noInterrupts);
    std::string report = reportText(pilot, wingmen);
    // The report text has carriage returns that show does not print, so they go before the
    // comparison.
    std::erase(report, '\r');
    // The name is 6 bytes in code page 437 and 7 in UTF-8. Only the first occurrence is replaced,
    // and replace would throw if the name were not in the report at all.
    report.replace(report.find("Kr\x81ger"), 6, "Kr\xc3\xbcger");
    // The -C option names the game folder, while the list above relies on the folder the program
    // runs in.
    BinaryRun show = run({"-C", folder.dir.string(), "show", "2"});
    EXPECT_EQ(show.status, 0);
    EXPECT_EQ(show.errors, "");
    EXPECT_EQ(show.output, report);
}

TEST_F(RosterCommandRun, TextsAreShownAndTypedInTheLocalesCharacterSetAndJsonStaysUtf8) {
    // In the C locale a glyph without an ASCII form is shown as '?', as on the screens.
    EXPECT_NE(runInLocale("C", {"list"}).output.find("\n2  Kr?ger\n"), std::string::npos);
    EXPECT_NE(runInLocale("C", {"show", "2"}).output.find("Kr?ger"), std::string::npos);
    // The same C locale that turns the letter into '?' for list and show leaves the dump in UTF-8,
    // since a dump with '?' in it would change the name when applied.
    EXPECT_NE(runInLocale("C", {"dump", "2"}).output.find("Kr\xc3\xbcger"), std::string::npos);

    // A typed name in a set that cannot spell it is refused; in UTF-8 it is taken.
    BinaryRun refused = runInLocale("C", {"set", "2", "name=Kr\xc3\xbcmel"});
    // Status 1 stands for a value that was refused; the tests below expect 2 and 3 for other kinds
    // of failure.
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.errors, "varnok-roster: set: name=Kr\xc3\xbcmel:\n"
                              "  is not text in the locale's character set, ASCII\n");
    EXPECT_EQ(onDisk(), roster);
    // This set also makes the backup that the two diff runs below compare with, so the test stops
    // here if it fails.
    ASSERT_EQ(runInLocale("C.UTF-8", {"set", "2", "name=Kr\xc3\xbcmel"}).status, 0);
    // Slots lie one after another from the start of the file, so slot index 1 begins at SLOT_SIZE.
    // The two UTF-8 bytes typed for the letter are stored as the single byte 0x81.
    EXPECT_EQ(onDisk().substr(SLOT * SLOT_SIZE + NAME_OFFSET, 6), "Kr\x81mel");

    // The differences are shown in the locale's set too.
    EXPECT_EQ(runInLocale("C", {"diff"}).output, "slot 2 name: \"Kr?ger\" -> \"Kr?mel\"\n");
    EXPECT_EQ(runInLocale("C.UTF-8", {"diff"}).output, "slot 2 name: \"Kr\xc3\xbcger\" -> \"Kr\xc3\xbcmel\"\n");
}

TEST_F(RosterCommandRun, DumpIsOneObjectPerPilotWithNestedMedalsAndWingmen) {
    // No rank has the code 200, so the dump must spell the number out. That text can be read back:
    // set and apply accept it as long as it matches the stored byte.
    setSlotByte(roster, SLOT, RANK_OFFSET, 200);
    setWingmanByte(roster, SLOT, 1, WINGMAN_FACE_OFFSET, 4);
    // Medal counts are one byte each in the order of the keys checked below, so offset 1 is DFC.
    // Wingman index 1 is B.
    setWingmanByte(roster, SLOT, 1, WINGMAN_MEDALS_OFFSET + 1, 77);
    writeRoster();
    BinaryRun dump = run({"dump", "2"});
    EXPECT_EQ(dump.status, 0);
    // The ordered type keeps the keys as the dump wrote them. The plain json type sorts them by
    // name, and the checks on the first key and on the order of the medals would then say nothing
    // about the output.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(dump.output);
    ASSERT_EQ(json.size(), 1u);
    ASSERT_EQ(json.at("pilots").size(), 1u);
    const auto& pilot = json["pilots"][0];
    EXPECT_EQ(pilot.begin().key(), "slot");
    EXPECT_EQ(pilot["slot"], 2);
    EXPECT_EQ(pilot["name"], "Kr\xc3\xbcger");
    EXPECT_EQ(pilot["rank"], "unknown code 200");
    // Both numbers come out of the one stored word: 307 % 100 is 7 and 307 / 100 is 3.
    EXPECT_EQ(pilot["missions"], 7);
    EXPECT_EQ(pilot["campaigns"], 3);
    std::vector<std::string> medals;
    for (const auto& [key, value] : pilot["medals"].items())
        medals.push_back(key);
    EXPECT_EQ(medals, (std::vector<std::string>{"CMOH", "DFC", "SS", "BSV", "ACV", "ACM", "PH", "NDS"}));
    std::vector<std::string> letters;
    for (const auto& [key, value] : pilot["wingmen"].items())
        letters.push_back(key);
    EXPECT_EQ(letters, (std::vector<std::string>{"A", "B", "C", "D"}));
    // Labels are trimmed, their runs of blanks made one; the screens keep the padded form.
    EXPECT_EQ(pilot["wingmen"]["B"]["face"], "forward in cockpit");
    EXPECT_EQ(pilot["wingmen"]["B"]["medals"]["DFC"], 77);
    EXPECT_EQ(pilot["wingmen"]["B"]["name"], "WingB");
}

TEST_F(RosterCommandRun, DumpThenApplyChangesNoByteAndWritesNothing) {
    // Even seeds dump the whole roster, odd ones slots 5 and 2 in that order, so apply also meets
    // a partial file whose slots do not ascend.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        roster = hostileRoster(seed);
        writeRoster();
        // Taken before the commands run. Equal bytes alone would not show whether apply rewrote
        // the file with the same content; an unchanged time does.
        const std::string before = modificationTime(folder / "roster.dat");
        BinaryRun dump =
            run(seed % 2 == 0 ? std::vector<std::string>{"dump"} : std::vector<std::string>{"dump", "5", "2"});
        ASSERT_EQ(dump.status, 0) << dump.errors;
        BinaryRun apply = run({"apply"}, dump.output);
        EXPECT_EQ(apply.status, 0);
        EXPECT_EQ(apply.errors, "");
        // Two codes can share one label, as face codes 4 and 27 do in the diff test below.
        // Applying a dump must therefore leave a stored code alone when its text is unchanged, not
        // swap it for another code with that label.
        EXPECT_EQ(onDisk(), roster);
        EXPECT_EQ(modificationTime(folder / "roster.dat"), before);
        EXPECT_FALSE(backupMade());
    }
    // The file is kept in a second folder, which shows that apply takes a path outside the game
    // folder. The roster is still the one from seed 6, the last turn of the loop.
    TempFolder elsewhere;
    writeFileBytes(elsewhere / "pilots.json", run({"dump"}).output);
    BinaryRun fromFile = run({"apply", (elsewhere / "pilots.json").string()});
    EXPECT_EQ(fromFile.status, 0);
    EXPECT_EQ(onDisk(), roster);
    EXPECT_FALSE(backupMade());
}

TEST_F(RosterCommandRun, SetWritesEachChangedFieldAtItsOffsetInEverySlotNamed) {
    // 4250 is 42 campaigns and 50 missions, so the second slot has campaigns of its own that
    // missions=12 must keep.
    setSlotWord(roster, 3, MISSION_WORD_OFFSET, 4250);
    writeRoster();
    // The values are also typed loosely: a rank in small letters, blanks around a label, and an
    // accented letter that takes two bytes in UTF-8 and one, 0x82, in the file.
    BinaryRun set = run({"set", "2", "4", "medals.DFC=3", "rank=cpt", "wingmen.B.name=Rook", "missions=12",
                         "landings=  realistic ", "squadronName=Caf\xc3\xa9"});
    EXPECT_EQ(set.status, 0);
    EXPECT_EQ(set.errors, "");
    EXPECT_EQ(set.output, "");
    // Starts from the old bytes and changes the named fields alone, so comparing the whole file
    // also catches a write to any other byte or slot.
    std::string expected = roster;
    for (int slot : {SLOT, 3}) {
        setSlotByte(expected, slot, MEDALS_OFFSET + 1, 3);
        setSlotByte(expected, slot, RANK_OFFSET, 7);
        setWingmanName(expected, slot, 1, "Rook");
        setSlotByte(expected, slot, LANDINGS_OFFSET, 1);
        setSquadronName(expected, slot, "Caf\x82");
    }
    // The new missions replace the last two decimal digits of each word: 307 becomes 312 and 4250
    // becomes 4212.
    setSlotWord(expected, SLOT, MISSION_WORD_OFFSET, 312);
    setSlotWord(expected, 3, MISSION_WORD_OFFSET, 4212);
    EXPECT_EQ(onDisk(), expected);
    // The backup must hold the bytes from before the set, not those after it.
    EXPECT_EQ(readFileBytes(folder / "roster.dat.bak"), roster);
}

TEST_F(RosterCommandRun, AValueEqualToTheStoredOneIsTakenEvenWhereTheRangeWouldRefuseIt) {
    // 40000 reads as 400 campaigns and 0 missions, past the limits of 327 campaigns and 32767 for
    // the word. The game file may hold it, so typing the same values again must not fail.
    setSlotWord(roster, SLOT, MISSION_WORD_OFFSET, 40000);
    setSlotByte(roster, SLOT, RANK_OFFSET, 200);
    setWingmanByte(roster, SLOT, 0, WINGMAN_FACE_OFFSET, 2);
    writeRoster();
    BinaryRun same =
        run({"set", "2", "campaigns=400", "missions=0", "rank=unknown code 200", "wingmen.A.face=left in cockpit"});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.errors, "");
    EXPECT_EQ(onDisk(), roster);
    EXPECT_FALSE(backupMade());

    // One more than the stored 400 is a real change, so the range applies again. The limit of 327
    // follows from the word: 327 x 100 is 32700, while 328 x 100 would pass 32767.
    BinaryRun more = run({"set", "2", "campaigns=401"});
    EXPECT_EQ(more.status, 1);
    EXPECT_EQ(more.errors, "varnok-roster: set: campaigns=401: must be 0 to 327\n");
    EXPECT_EQ(onDisk(), roster);
}

TEST_F(RosterCommandRun, EveryRefusalWritesNothingAndSaysWhatIsAllowed) {
    // 99 missions and no campaigns. With campaigns=327 slot 2 would come to 32707, which fits, but
    // slot 3 to 32799, which does not; the case below uses this to show that one bad slot holds
    // back the others.
    setSlotWord(roster, 2, MISSION_WORD_OFFSET, 99);
    writeRoster();
    struct Refused {
        std::vector<std::string> arguments;
        std::string input;
        // The start of the expected message. Some entries stop early where the rest is a long list
        // or wording from the JSON parser.
        std::string error;
    };
    const std::string apply = "varnok-roster: apply: ";
    // Some cases depend on code page 437: U+263B is the glyph of byte 2, which ends a name, and
    // the euro sign has no byte at all, so it is quoted by its code point. The case with DFC 256
    // puts a good change to slot 2 first, so it would leave a trace if apply wrote slot by slot.
    const Refused cases[] = {
        {{"set", "2", "medals.DFC=300"}, "", "varnok-roster: set: medals.DFC=300: must be 0 to 255"},
        {{"set", "2", "rank=General"},
         "",
         "varnok-roster: set: rank=General: must be one of:\n"
         "  \"WOC\", \"WO1\", \"WO2\", \"WO3\", \"WO4\", \"2LT\", \"1LT\", \"CPT\", \"MAJ\", \"LTC\", \"COL\",\n"
         "  \"BG\"\n"},
        // The face labels hold blanks and commas: each reads whole on its line.
        {{"set", "2", "wingmen.D.face=sideways"},
         "",
         "varnok-roster: set: wingmen.D.face=sideways: must be one of:\n"
         "  \"This is your picture\", \"left in cockpit Big mouthpiece\", \"left in cockpit\",\n"},
        {{"set", "2", "nmae=Rook"},
         "",
         "varnok-roster: set: nmae=Rook: unknown key\n"
         "  did you mean name?\n"
         "  'varnok-roster keys' lists every key\n"},
        {{"set", "2", "wingmen.E.medals.CMOH=1"},
         "",
         "varnok-roster: set: wingmen.E.medals.CMOH=1: unknown key\n"
         "  did you mean one of wingmen.A.medals.CMOH, wingmen.B.medals.CMOH,\n"
         "  wingmen.C.medals.CMOH, wingmen.D.medals.CMOH?\n"
         "  'varnok-roster keys' lists every key\n"},
        {{"set", "2", "callsign=Rook"}, "", "varnok-roster: set: callsign=Rook: unknown key\n  'varnok-roster keys'"},
        {{"set", "2", "wingmen.A.name=Twelve chars"},
         "",
         "varnok-roster: set: wingmen.A.name=Twelve chars: must be at most 11 characters"},
        {{"set", "2", "name=A\xe2\x98\xbb"}, "", "varnok-roster: set: name=A\xe2\x98\xbb:\n  must hold no character"},
        {{"set", "2", "name=\xe2\x82\xac"},
         "",
         "varnok-roster: set: name=<U+20AC>:\n  holds a character that code page 437"},
        {{"set", "2", "missions=abc"}, "", "varnok-roster: set: missions=abc: must be a whole number"},
        {{"set", "2", "rank=CPT", "rank=MAJ"}, "", "varnok-roster: set: rank=MAJ: rank is given twice"},
        {{"set", "2", "2", "rank=CPT"}, "", "varnok-roster: set: slot 2 is given twice"},
        // Slot 2 could take the campaigns, slot 3 (99 missions) cannot: neither is written.
        {{"set", "2", "3", "campaigns=327"},
         "",
         "varnok-roster: set: slot 3 missions and campaigns:\n"
         "  campaigns x 100 + missions must be at most 32767\n"},
        {{"apply"},
         "{\"pilots\": [{\"slot\": 2, \"medals\": {\"DFC\": \"3\"}}]}",
         apply + "slot 2 medals.DFC=\"3\": must be a whole number"},
        {{"apply"}, "{\"pilots\": [{\"slot\": 2, \"rank\": 7}]}", apply + "slot 2 rank=7: must be a string"},
        {{"apply"},
         "{\"pilots\": [{\"slot\": 2, \"rank\": \"CPT\", \"rank\": \"MAJ\"}]}",
         apply + "the key \"rank\" is given twice in one object"},
        {{"apply"}, "{\"pilots\": [{\"slot\": 2}, {\"slot\": 2}]}", apply + "slot 2 is given twice"},
        {{"apply"}, "{\"pilots\": [{\"slot\": 7}]}", apply + "slot 7: must be a slot number, 1 to 6"},
        {{"apply"}, "{\"pilots\": [{\"name\": \"Rook\"}]}", apply + "pilots[0]: must be an object with \"slot\""},
        {{"apply"},
         "{\"pilots\": [{\"slot\": 2}, {\"slot\": 3}, 5]}",
         apply + "pilots[2]: must be an object with \"slot\""},
        {{"apply"},
         "{\"pilots\": [{\"slot\": 2, \"name\": \"A\\u0000B\"}]}",
         apply + "slot 2 name=\"A\\u0000B\":\n  must hold no character that ends a name"},
        {{"apply"},
         "{\"pilots\": [{\"slot\": 2, \"wingmen\": {\"E\": {\"name\": \"X\"}}}]}",
         apply + "slot 2 wingmen.E.name=\"X\": unknown key\n  did you mean one of wingmen.A.name,"},
        {{"apply"}, "{\"pilots\": [], \"extra\": 1}", apply + "\"extra\": unknown key"},
        {{"apply"},
         "{\"pilots\": [{\"slot\": 2, \"name\": \"Rook\"}, {\"slot\": 3, \"medals\": {\"DFC\": 256}}]}",
         apply + "slot 3 medals.DFC=256: must be 0 to 255"},
        {{"apply"}, "{\"pilots\": [", apply + "the input is not JSON: line 1, column "},
    };
    for (const Refused& refused : cases) {
        // The arguments and the input together name the case, since many apply cases differ in
        // their input alone.
        SCOPED_TRACE(refused.arguments.back() + refused.input);
        BinaryRun result = run(refused.arguments, refused.input);
        EXPECT_EQ(result.status, 1);
        // A refusal goes to the error stream, so a script reading the output gets nothing from it.
        EXPECT_EQ(result.output, "");
        EXPECT_TRUE(result.errors.starts_with(refused.error)) << result.errors;
        // As only the start of the message is compared, this makes sure that it still ends in a
        // whole line.
        EXPECT_TRUE(result.errors.ends_with("\n")) << result.errors;
        // No line runs past the 80 columns of a terminal.
        std::istringstream lines(result.errors);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; }), 80) << line;
        // Checked after each case and not once at the end, so a write is reported under the case
        // that made it and does not carry over to the next.
        EXPECT_EQ(onDisk(), roster);
        EXPECT_FALSE(backupMade());
    }
}

TEST_F(RosterCommandRun, SetAndApplyReadNumbersAlike) {
    // A value as set is given it, as apply is (none where JSON has no such number), and the reason.
    struct NumberCase {
        std::string typed;
        std::string json;
        std::string reason;
    };
    const std::string range = "must be 0 to 255";
    const std::string whole = "must be a whole number";
    // The reason depends on the spelling. A whole number of any length gets the range, even one
    // too large for 64 bits. 1e2 and 7.0 are numbers in JSON but are not written as whole ones, so
    // they get the other message. Blanks around a number are refused, although they are trimmed
    // around a label.
    const NumberCase cases[] = {
        {"300", "300", range}, {"-1", "-1", range},   {"99999999999999999999", "99999999999999999999", range},
        {"abc", "", whole},    {"1e2", "1e2", whole}, {"7.0", "7.0", whole},
        {"0x10", "", whole},   {"", "", whole},       {" 7", "", whole},
        {"7 ", "", whole},     {"+7", "", whole},     {"-", "", whole},
        {"--7", "", whole},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE("'" + c.typed + "'");
        const BinaryRun set = run({"set", "2", "medals.DFC=" + c.typed});
        EXPECT_EQ(set.status, 1);
        EXPECT_EQ(set.errors, "varnok-roster: set: medals.DFC=" + c.typed + ": " + c.reason + "\n");
        // An empty json text marks a spelling such as 0x10 or +7 that JSON does not have; the
        // parser would reject the whole input before the field was looked at.
        if (!c.json.empty()) {
            // The number goes in without quotes, as a string would be refused for its type. The
            // expected message repeats it exactly as written, so apply may not quote a converted
            // form such as 1e+20 for the twenty nines.
            const BinaryRun apply = run({"apply"}, R"({"pilots": [{"slot": 2, "medals": {"DFC": )" + c.json + "}}]}");
            EXPECT_EQ(apply.status, 1);
            EXPECT_EQ(apply.errors, "varnok-roster: apply: slot 2 medals.DFC=" + c.json + ": " + c.reason + "\n");
        }
    }
    EXPECT_EQ(onDisk(), roster);
    // Leading zeros and a minus before zero are still whole numbers in range, so set takes them.
    // Only the acceptance is checked here, not the bytes stored.
    const BinaryRun taken = run({"set", "2", "medals.DFC=007", "medals.SS=-0"});
    EXPECT_EQ(taken.status, 0) << taken.errors;
}

TEST_F(RosterCommandRun, ControlBytesInAQuotedValueOrPathReachTheTerminalAsGlyphs) {
    // An escape sequence that would retitle the window, then BEL; the name is too long.
    const std::string hostile = "\x1b]0;x\x07" + std::string(30, 'R');
    // ESC (0x1b) is shown as a left arrow and BEL (0x07) as a bullet, their glyphs in code page
    // 437. The text between them is printable and stays as it is. With 36 characters the name
    // passes the limit of 25, which makes the program quote it.
    const std::string shown = "\xe2\x86\x90]0;x\xe2\x80\xa2" + std::string(30, 'R');
    const BinaryRun set = run({"set", "2", "name=" + hostile});
    EXPECT_EQ(set.status, 1);
    EXPECT_EQ(set.errors, "varnok-roster: set: name=" + shown + ":\n  must be at most 25 characters\n");
    // The path is quoted in an error too, and by another command; ESC [2J would clear the screen.
    // No such file exists, so the diff ends with 2, its status for a comparison that could not be
    // made.
    const BinaryRun diff = run({"diff", "missing\x1b[2J"});
    EXPECT_EQ(diff.status, 2);
    EXPECT_TRUE(diff.errors.starts_with("varnok-roster: diff: ")) << diff.errors;
    EXPECT_NE(diff.errors.find("missing\xe2\x86\x90[2J"), std::string::npos) << diff.errors;
    // The cast matters: where char is signed, the bytes of the UTF-8 glyphs are negative and would
    // count as control bytes. The newline is the one control byte that the messages need.
    for (const BinaryRun* result : {&set, &diff})
        EXPECT_EQ(std::count_if(result->errors.begin(), result->errors.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\n'; }),
                  0);
    EXPECT_EQ(onDisk(), roster);
}

TEST_F(RosterCommandRun, ABackupThatCannotBeMadeRefusesTheWriteUnlessNoBackupIsGiven) {
    // A folder with something in it stands where the backup should go, so no file can be put there
    // and the folder cannot simply be removed as an empty one.
    std::filesystem::create_directories(folder / "roster.dat.bak" / "inside");
    BinaryRun refused = run({"set", "2", "medals.DFC=3"});
    EXPECT_EQ(refused.status, 3);
    // The start and the end of the message are checked, but not the words between them that say
    // which step failed.
    EXPECT_TRUE(refused.errors.starts_with("varnok-roster: set: roster.dat.bak could not be ")) << refused.errors;
    EXPECT_TRUE(refused.errors.ends_with("; nothing was written (--no-backup writes without it)\n")) << refused.errors;
    EXPECT_EQ(onDisk(), roster);

    BinaryRun written = run({"set", "--no-backup", "2", "medals.DFC=3"});
    EXPECT_EQ(written.status, 0);
    EXPECT_EQ(written.errors, "");
    // The expected bytes change only now, since the refused set above had to leave the old ones.
    setSlotByte(roster, SLOT, MEDALS_OFFSET + 1, 3);
    EXPECT_EQ(onDisk(), roster);
}

TEST_F(RosterCommandRun, ALockHeldPastTheBoundRefusesAWriteButNotARead) {
    // The lock is held for as long as this object lives, so to the end of the test, and each
    // command below meets it.
    ForeignLock lock(folder / "roster.dat");
    BinaryRun set = run({"set", "2", "medals.DFC=3"});
    EXPECT_EQ(set.status, 3);
    EXPECT_EQ(set.errors, "varnok-roster: set: ./roster.dat is locked by another program; nothing was written\n");
    EXPECT_EQ(onDisk(), roster);
    // A dry run is refused like a real write, with status 3 and no list of changes, because what
    // it would print could be out of date once the other program is done.
    BinaryRun dryRun = run({"set", "--dry-run", "2", "medals.DFC=3"});
    EXPECT_EQ(dryRun.status, 3);
    EXPECT_EQ(dryRun.errors, "varnok-roster: set: ./roster.dat is locked by another program; nothing was written\n");
    EXPECT_EQ(dryRun.output, "");
    BinaryRun list = run({"list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_TRUE(list.output.starts_with("1  Pilot 1\n")) << list.output;
}

// The folder's every entry, by name, with its bytes.
std::map<std::string, std::string> folderSnapshot(const std::filesystem::path& dir) {
    // A directory iterator gives the entries in no fixed order; the map sorts them by name, so two
    // snapshots can be compared directly. An added, removed or changed file makes them differ.
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        entries[entry.path().filename().string()] = readFileBytes(entry.path());
    return entries;
}

TEST_F(RosterCommandRun, DryRunsPrintWhatWouldChangeAndLeaveTheFolderAsItWas) {
    // A real set first, so that there is a backup for the restore cases: DFC goes from 5 to 3 and
    // the backup keeps the 5.
    ASSERT_EQ(run({"set", "2", "medals.DFC=3"}).status, 0);
    const std::map<std::string, std::string> before = folderSnapshot(folder.dir);
    struct DryRun {
        std::vector<std::string> arguments;
        std::string input;
        int status;
        std::string output;
        std::string errors;  // its start
    };
    const DryRun cases[] = {
        {{"set", "--dry-run", "2", "rank=CPT", "medals.DFC=4", "name=Rook"},
         "",
         0,
         "slot 2 name: \"Kr\u00fcger\" -> \"Rook\"\nslot 2 rank: \"MAJ\" -> \"CPT\"\nslot 2 medals.DFC: 3 -> 4\n",
         ""},
        {{"set", "--dry-run", "1", "2", "medals.DFC=3"}, "", 0, "slot 1 medals.DFC: 7 -> 3\n", ""},
        {{"set", "2", "--dry-run", "medals.DFC=3"}, "", 0, "", "varnok-roster: set: nothing would change\n"},
        {{"set", "--dry-run", "2", "medals.DFC=300"}, "", 1, "", "varnok-roster: set: medals.DFC=300: "},
        {{"apply", "--dry-run"},
         R"({"pilots": [{"slot": 3, "missions": 2}, {"slot": 2, "name": "Kr\u00fcger"}]})",
         0,
         "slot 3 missions: 39 -> 2\n",
         ""},
        {{"apply", "--dry-run", "-"},
         R"({"pilots": [{"slot": 2, "rank": "maj"}]})",
         0,
         "",
         "varnok-roster: apply: nothing would change\n"},
        {{"apply", "--dry-run"}, R"({"pilots": [{"slot": 2, "rank": "XYZ"}]})", 1, "", "varnok-roster: apply: "},
        {{"restore", "--dry-run"}, "", 0, "slot 2 medals.DFC: 3 -> 5\n", ""},
        {{"restore", "--dry-run", "4"},
         "",
         3,
         "",
         "varnok-roster: restore: ./roster.dat.bak.4: there is no such backup; nothing was written\n"},
    };
    for (const DryRun& dry : cases) {
        SCOPED_TRACE(dry.arguments.front() + " " + dry.arguments.back());
        const BinaryRun result = run(dry.arguments, dry.input);
        EXPECT_EQ(result.status, dry.status) << result.errors;
        EXPECT_EQ(result.output, dry.output);
        EXPECT_TRUE(result.errors.starts_with(dry.errors)) << result.errors;
        // Each text starts with the empty string, so the check above passes for any message when
        // none is expected. This one demands that there be a message exactly where the case has
        // one.
        EXPECT_EQ(dry.errors.empty(), result.errors.empty()) << result.errors;
        // Compares backups as well as the roster, so a dry run that made or moved a backup is
        // caught too.
        EXPECT_EQ(folderSnapshot(folder.dir), before);
    }
}

TEST_F(RosterCommandRun, DiffShowsEachDifferenceWithItsStatus) {
    BinaryRun same = run({"diff", "roster.dat"});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.output, "");

    // Face code 4 is stored before the set below, so the backup made there holds it and the later
    // change to 27 shows up as a difference.
    setSlotByte(roster, 4, WINGMEN_OFFSET + WINGMAN_FACE_OFFSET, 4);
    writeRoster();
    ASSERT_EQ(run({"set", "2", "rank=1LT", "missions=99", "wingmen.B.name=Rook"}).status, 0);
    std::string changed = onDisk();
    // Codes 4 and 27 have the same label, so the diff has to add the codes or its line would show
    // two equal texts.
    setSlotByte(changed, 4, WINGMEN_OFFSET + WINGMAN_FACE_OFFSET, 27);
    // The last byte of slot 6 belongs to no known field. Adding 1 makes it differ whatever it was,
    // as the cast turns 256 into 0.
    setSlotByte(changed, 5, SLOT_SIZE - 1, static_cast<std::uint8_t>(slotByte(changed, 5, SLOT_SIZE - 1) + 1));
    // Written directly and not by a command, so no new backup is made and the diff still compares
    // with the roster from before the set.
    writeFileBytes(folder / "roster.dat", changed);
    BinaryRun diff = run({"diff"});
    // The statuses follow the usual diff: 0 for no difference, 1 for some, 2 when the comparison
    // could not be made.
    EXPECT_EQ(diff.status, 1);
    EXPECT_EQ(diff.errors, "");
    EXPECT_EQ(diff.output,
              "slot 2 rank: \"MAJ\" -> \"1LT\"\n"
              "slot 2 missions: 7 -> 99\n"
              "slot 2 wingmen.B.name: \"WingB\" -> \"Rook\"\n"
              "slot 5 wingmen.A.face: \"forward in cockpit\" (code 4) -> \"forward in cockpit\" (code 27)\n"
              "slot 6: bytes outside the known fields differ\n");

    BinaryRun missing = run({"diff", "nowhere.dat"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.output, "");
    EXPECT_EQ(missing.errors, "varnok-roster: diff: cannot open nowhere.dat: No such file or directory\n");

    // A device is not read at all: it could hold the command for ever, or never end.
    BinaryRun device = run({"diff", "/dev/zero"});
    EXPECT_EQ(device.status, 2);
    EXPECT_EQ(device.errors, "varnok-roster: diff: cannot read /dev/zero: it is not a regular file\n");
}

TEST_F(RosterCommandRun, DiffShowsTheMissionsAndTheCampaignsEachWhereItsCountDiffers) {
    // The roster's word is 307: 3 campaigns and 7 missions. 456 differs in both bytes, 563 in its
    // high byte alone, 407 in the campaigns alone.
    const std::vector<std::pair<std::uint16_t, std::string>> cases = {
        {456, "slot 2 missions: 56 -> 7\nslot 2 campaigns: 4 -> 3\n"},
        {563, "slot 2 missions: 63 -> 7\nslot 2 campaigns: 5 -> 3\n"},
        {407, "slot 2 campaigns: 4 -> 3\n"},
    };
    // 563 is 0x233 and 307 is 0x133. The low bytes are equal, yet both counts change, so the diff
    // must compare the decoded counts and not single bytes. The named file is the old side of each
    // line and the roster the new one.
    for (const auto& [word, lines] : cases) {
        std::string other = roster;
        setSlotWord(other, SLOT, MISSION_WORD_OFFSET, word);
        writeFileBytes(folder / "other.dat", other);
        EXPECT_EQ(run({"diff", "other.dat"}).output, lines) << word;
    }
}

TEST_F(RosterCommandRun, DiffNamesTheFieldWhoseBytesDifferUnderTheSameValue) {
    // Slot 2 holds no phoenixes, with bytes 1, 2, 3 after the count's byte, which a save of 0
    // phoenixes clears; a name keeps the rest of its room.
    for (int at = 0; at < PHOENIX_FIELD_SIZE; ++at)
        setSlotByte(roster, SLOT, PHOENIX_OFFSET + at, static_cast<std::uint8_t>(at));
    writeRoster();
    const int wingmanB = WINGMEN_OFFSET + WINGMAN_ENTRY_SIZE;
    // Each case lists pairs of an offset within the slot and the byte to put there. The phoenix
    // field lies at 204 to 207. A count is stored as its negative in one byte, so 251 reads as 256
    // - 251 = 5. Bytes 205 and 207 are named one by one, since 206 between them is equal.
    const std::vector<std::pair<std::vector<std::pair<int, std::uint8_t>>, std::string>> cases = {
        {{{205, 0}, {206, 0}, {207, 0}},
         "slot 2 phoenixes: bytes 205-207 differ; a save with 0 phoenixes clears them\n"},
        {{{206, 9}}, "slot 2 phoenixes: byte 206 differs; a save with 0 phoenixes clears them\n"},
        {{{205, 9}, {207, 9}}, "slot 2 phoenixes: bytes 205, 207 differ; a save with 0 phoenixes clears them\n"},
        // A count that differs accounts for the other three bytes.
        {{{204, 251}, {205, 9}}, "slot 2 phoenixes: 5 -> 0\n"},
        {{{NAME_OFFSET + 20, 'x'}, {NAME_OFFSET + NAME_ROOM - 1, 'x'}},
         "slot 2 name: bytes after the name differ; a save keeps them\n"},
        {{{SQUADRON_NAME_OFFSET + SQUADRON_NAME_MAX, 'x'}},
         "slot 2 squadronName: bytes after the name differ; a save keeps them\n"},
        {{{wingmanB + WINGMAN_NAME_MAX, 'x'}, {RANK_OFFSET + 1, 'x'}},
         "slot 2 wingmen.B.name: bytes after the name differ; a save keeps them\n"
         "slot 2: bytes outside the known fields differ\n"},
    };
    for (const auto& [changes, lines] : cases) {
        // Each case starts from the unchanged roster, so the differences of one do not add to the
        // next.
        std::string other = roster;
        for (const auto& [offset, byte] : changes)
            setSlotByte(other, SLOT, offset, byte);
        writeFileBytes(folder / "other.dat", other);
        const BinaryRun diff = run({"diff", "other.dat"});
        EXPECT_EQ(diff.status, 1) << lines;
        EXPECT_EQ(diff.output, lines);
    }
}

TEST_F(RosterCommandRun, RestoreTwiceUndoesItselfInPlaceAndDiffComparesWithAnyBackup) {
    ASSERT_EQ(run({"set", "2", "medals.DFC=3"}).status, 0);
    const std::string changed = onDisk();
    // Kept for its inode number, which is compared after the restores: they must write into the
    // same file and not put a new one in its place.
    struct stat before {};
    ASSERT_EQ(::stat((folder / "roster.dat").c_str(), &before), 0);

    BinaryRun first = run({"restore"});
    EXPECT_EQ(first.status, 0);
    // The bytes that restore replaces become backup 0, and the one it took moves up to 1. That is
    // why a second plain restore undoes the first.
    EXPECT_EQ(first.errors, "varnok-roster: restore: backup 0 is back in ./roster.dat (it is now backup 1); "
                            "'varnok-roster restore' undoes this\n");
    EXPECT_EQ(onDisk(), roster);
    EXPECT_EQ(readFileBytes(folder / "roster.dat.bak"), changed);
    // Naming backup 0 means the same as naming none. Backup 0 is now the roster with DFC 3, so
    // that comes back.
    EXPECT_EQ(run({"restore", "0"}).status, 0);
    EXPECT_EQ(onDisk(), changed);
    // A backup equal to the roster as it stands: restoring it changes nothing, so it succeeds
    // without a write and without moving the backups.
    writeFileBytes(folder / "roster.dat.bak.4", changed);
    BinaryRun held = run({"restore", "4"});
    EXPECT_EQ(held.status, 0);
    EXPECT_EQ(held.errors, "varnok-roster: restore: ./roster.dat holds backup 4 already; nothing was written\n");
    std::filesystem::remove(folder / "roster.dat.bak.4");
    struct stat after {};
    ASSERT_EQ(::stat((folder / "roster.dat").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);

    // Now the newest backup is the roster before the set, and backup 1 the roster as it stands.
    EXPECT_EQ(run({"diff"}).output, "slot 2 medals.DFC: 5 -> 3\n");
    BinaryRun same = run({"diff", "--backup", "1"});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.output, "");
    // Both restores moved the older backups up by one, so the copy made by the set has gone from 0
    // over 1 to 2.
    EXPECT_EQ(run({"diff", "--backup", "2"}).output, "slot 2 medals.DFC: 5 -> 3\n");
    BinaryRun missing = run({"diff", "--backup", "7"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.errors, "varnok-roster: diff: cannot open ./roster.dat.bak.7: No such file or directory\n");
    // A file and a backup cannot both be the thing to compare with, and backup numbers end at 9;
    // each counts as a wrong use of the command.
    EXPECT_EQ(run({"diff", "roster.dat", "--backup", "1"}).status, 2);
    EXPECT_EQ(run({"diff", "--backup", "10"}).status, 2);
}

TEST_F(RosterCommandRun, RestoreRefusesABackupOfAnotherSizeOrNoneAndWritesNothing) {
    ASSERT_EQ(run({"set", "2", "medals.DFC=3"}).status, 0);
    const std::string changed = onDisk();
    writeFileBytes(folder / "roster.dat.bak.3", roster + "x");
    // Opening a FIFO to read waits until someone opens it to write, so the restore must look at
    // the kind of file first or it would hang here.
    ASSERT_EQ(::mkfifo((folder / "roster.dat.bak.5").c_str(), 0600), 0);
    std::filesystem::create_directories(folder / "roster.dat.bak.6" / "inside");
    // The link leads to a device that gives bytes without end; the message names the link itself,
    // so it is refused without being followed.
    std::filesystem::create_symlink("/dev/zero", folder / "roster.dat.bak.7");
    // A sparse backup of a gigabyte is refused by its size, not read.
    std::filesystem::resize_file(folder / "roster.dat.bak.3", 1L << 30);
    struct Refused {
        std::vector<std::string> arguments;
        int status;
        std::string error;
    };
    const Refused cases[] = {
        {{"restore", "3"},
         3,
         "varnok-roster: restore: ./roster.dat.bak.3 is not the size of ./roster.dat; nothing was written\n"},
        {{"restore", "4"},
         3,
         "varnok-roster: restore: ./roster.dat.bak.4: there is no such backup; nothing was written\n"},
        {{"restore", "5"},
         3,
         "varnok-roster: restore: ./roster.dat.bak.5 is a FIFO, not a backup; nothing was written\n"},
        {{"restore", "6"},
         3,
         "varnok-roster: restore: ./roster.dat.bak.6 is a folder, not a backup; nothing was written\n"},
        {{"restore", "7"},
         3,
         "varnok-roster: restore: ./roster.dat.bak.7 is a symbolic link, not a backup; nothing was written\n"},
        {{"restore", "10"}, 2, "varnok-roster: restore: there is no backup 10 (backups are 0 to 9)\n"},
    };
    for (const Refused& refused : cases) {
        SCOPED_TRACE(refused.arguments.back());
        BinaryRun result = run(refused.arguments);
        EXPECT_EQ(result.status, refused.status);
        EXPECT_TRUE(result.errors.starts_with(refused.error)) << result.errors;
        EXPECT_EQ(onDisk(), changed);
        EXPECT_EQ(readFileBytes(folder / "roster.dat.bak"), roster);
        // A restore that had begun to move the backups would have made backup 1 out of backup 0.
        // Together with the line above this shows that no backup was touched.
        EXPECT_FALSE(std::filesystem::exists(folder / "roster.dat.bak.1"));
    }
}

TEST_F(RosterCommandRun, ACommandAndTheFullScreenEditorOnOneRosterLoseNothing) {
    PtySession editor(folder.dir);
    // Keys are sent once the screen that takes them is up; each later step waits for its screen in
    // the same way.
    ASSERT_TRUE(editor.waitForText("Q. quit.")) << editor.screenText();
    editor.send("A\r2\r");
    ASSERT_TRUE(editor.waitForText("What information do you wish to change?")) << editor.screenText();
    // Another pilot changed by the command while the editor holds slot 2: both are kept.
    ASSERT_EQ(run({"set", "4", "medals.DFC=9"}).status, 0);
    // The rank menu counts from 1, so 8 is the rank with code 7, as the expected bytes below show.
    // The save must write slot 2 without putting back the editor's older copy of slot 4.
    editor.send("R\r8\rE\rY\r");
    // The main menu is back only after the save, so the file can be read from here on.
    ASSERT_TRUE(editor.waitForText("Q. quit.")) << editor.screenText();
    std::string expected = roster;
    setSlotByte(expected, 3, MEDALS_OFFSET + 1, 9);
    setSlotByte(expected, SLOT, RANK_OFFSET, 7);
    EXPECT_EQ(onDisk(), expected);

    // The editor's own pilot changed by the command: the save asks before it writes over it.
    editor.send("A\r2\r");
    ASSERT_TRUE(editor.waitForText("What information do you wish to change?")) << editor.screenText();
    ASSERT_EQ(run({"set", "2", "medals.DFC=11"}).status, 0);
    // Rank 9 in the menu would be code 8. The answer N below declines the save, so that code must
    // not reach the file.
    editor.send("R\r9\rE\rY\r");
    ASSERT_TRUE(editor.waitForText("Do you want to overwrite it with this pilot record?")) << editor.screenText();
    editor.send("N\rQ\rQ\r");
    EXPECT_EQ(editor.waitForExit(), 0);
    // Only the command's medal count is added. The rank stays at 7 from the first save, which
    // shows that the declined one wrote nothing.
    setSlotByte(expected, SLOT, MEDALS_OFFSET + 1, 11);
    EXPECT_EQ(onDisk(), expected);
}
