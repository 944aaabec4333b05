// The real program in a pseudo-terminal fed bytes its locale cannot decode, as a terminal set to
// another character set sends them: each is refused as it arrives, with a beep for each run of
// refused characters, and the keys after it act as ever.
#include <gtest/gtest.h>

#include "e2e/pty_session.h"
#include "support/roster_builder.h"
#include "support/scripted_session.h"

using namespace varnok;

namespace {

struct TypedBytes : ::testing::Test {
    TempFolder folder;
    void SetUp() override { writeFileBytes(folder / "roster.dat", noiseRoster(3)); }
};

}  // namespace

TEST_F(TypedBytes, ALatin1ByteAtTheEditMenuBeepsAndEnterAndCtrlCThenAct) {
    PtySession session(folder.dir);
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    session.send("a\r");
    ASSERT_TRUE(session.waitForText("Which pilot do you want to edit?")) << session.screenText();
    session.send("2\r");
    ASSERT_TRUE(session.waitForText("What information do you wish to change?")) << session.screenText();
    session.settle();
    const int bellsBefore = session.bells();
    session.send("\xE9\r");
    ASSERT_TRUE(session.waitForText("Please type in a valid selection.")) << session.screenText();
    EXPECT_EQ(session.bells(), bellsBefore + 1);
    session.send(keys::CTRL_C);
    EXPECT_EQ(session.waitForExit(), 130) << session.screenText();
    EXPECT_TRUE(session.terminalInLineMode());
}

TEST_F(TypedBytes, UndecodableBytesAreRefusedOneBeepARunAndTheNextCharacterIsTaken) {
    struct Case {
        const char* name;
        std::string typed;
        const char* echo;  // the answer row of the main menu afterwards
        int bells;
    };
    const Case cases[] = {
        {.name = "an unfinished sequence broken by a letter", .typed = "\xE9q", .echo = "--> q", .bells = 1},
        {.name = "stray continuation bytes", .typed = "\x80\xBFq", .echo = "--> q", .bells = 1},
        {.name = "two runs", .typed = "\x80q\xBF", .echo = "--> q", .bells = 2},
        {.name = "broken by the start of a whole character",
         .typed = "\xE9\xC3\xA9q",
         .echo = "--> \xC3\xA9q",
         .bells = 1},
        {.name = "broken by a key that is no byte", .typed = "\xC3\x1bOHq", .echo = "--> q", .bells = 1},
        {.name = "a whole character", .typed = "\xC3\xBCq", .echo = "--> \xC3\xBCq", .bells = 0},
    };
    for (const Case& c : cases) {
        PtySession session(folder.dir);
        ASSERT_TRUE(session.waitForText("Q. quit.")) << c.name << session.screenText();
        session.settle();
        const int bellsBefore = session.bells();
        session.send(c.typed);
        EXPECT_TRUE(session.waitUntil([&] { return session.rowText(11) == c.echo; })) << c.name << session.screenText();
        session.settle();
        EXPECT_EQ(session.bells(), bellsBefore + c.bells) << c.name;
        session.send(std::string(keys::CTRL_U) + "q\r");
        EXPECT_EQ(session.waitForExit(), 0) << c.name << session.screenText();
    }
}

TEST_F(TypedBytes, APasteOfRefusedCharactersRingsFarFewerBellsThanItHasCharacters) {
    constexpr int PASTED = 1000;
    PtySession session(folder.dir);
    ASSERT_TRUE(session.waitForText("Q. quit.")) << session.screenText();
    session.settle();
    const int bellsBefore = session.bells();
    std::string paste;
    for (int i = 0; i < PASTED; ++i)
        paste += "\u20ac";  // the euro sign, which code page 437 lacks
    session.send(paste + "q");
    EXPECT_TRUE(session.waitUntil([&] { return session.rowText(11) == "--> q"; })) << session.screenText();
    session.settle();
    // Once a run in the usual case; the pseudo-terminal may hand the paste over in a few parts.
    EXPECT_GE(session.bells(), bellsBefore + 1);
    EXPECT_LE(session.bells(), bellsBefore + PASTED / 100);
    session.send("\r");
    EXPECT_EQ(session.waitForExit(), 0) << session.screenText();
}
