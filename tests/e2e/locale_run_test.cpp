// The real program in the character set of its locale: UTF-8, ASCII (the C locale) and
// ISO-8859-1, on the full screen and in line mode. Names are shown with the glyphs the set has and
// '?' for the rest; typed characters and typed paths are taken in that set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "e2e/pty_answer.h"
#include "e2e/pty_session.h"
#include "screens/editor/editor_fixture.h"
#include "support/binary_run.h"

using namespace varnok;

namespace {

// á, ü and ü in code page 437.
constexpr const char* STORED_NAME = "Tom\xA0s R\x81\x81"
                                    "d";

// One locale and how the program meets it.
struct LocaleCase {
    std::string locale;                    // LC_ALL
    std::vector<std::string> environment;  // what else it needs
    std::string shownName;                 // STORED_NAME as the program writes it
    std::string typedE;                    // é as the terminal types it
    std::string storedX;                   // "X" and that é as stored, when the set has é
    std::string reportName;                // "r" and that é and ".txt" as the file system gets it
};

struct LocaleRun : ::testing::Test {
    // ISO-8859-1 is made here: a fresh machine has only C and C.UTF-8 (localedef, package locales).
    static inline std::unique_ptr<TempFolder> locales;
    static void SetUpTestSuite() {
        locales = std::make_unique<TempFolder>();
        const std::string command =
            "localedef -i en_US -f ISO-8859-1 '" + (locales->dir / "en_US.ISO-8859-1").string() + "' >/dev/null 2>&1";
        (void)std::system(command.c_str());
    }
    static void TearDownTestSuite() { locales.reset(); }

    TempFolder folder;
    std::string roster = editorRoster();
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(locales->dir / "en_US.ISO-8859-1" / "LC_CTYPE"))
            << "localedef could not make an ISO-8859-1 locale (Debian package locales)";
        setPilotName(roster, EDITED_SLOT, STORED_NAME);
        writeFileBytes(folder / "roster.dat", roster);
    }

    std::vector<LocaleCase> cases() const {
        return {
            {.locale = "C.UTF-8",
             .environment = {},
             .shownName = "Tom\xC3\xA1s R\xC3\xBC\xC3\xBC"
                          "d",
             .typedE = "\xC3\xA9",
             .storedX = "X\x82",
             .reportName = "r\xC3\xA9.txt"},
            {.locale = "C",
             .environment = {},
             .shownName = "Tom?s R??d",
             .typedE = "\xE9",
             .storedX = "X",
             .reportName = "r.txt"},
            {.locale = "en_US.ISO-8859-1",
             .environment = {"LOCPATH=" + locales->dir.string()},
             .shownName = "Tom\xE1s R\xFC\xFC"
                          "d",
             .typedE = "\xE9",
             .storedX = "X\x82",
             .reportName = "r\xE9.txt"},
        };
    }

    std::string nameStored() const {
        const std::string bytes = readFileBytes(folder / "roster.dat");
        const std::string name =
            bytes.substr(static_cast<std::size_t>(slotStart(EDITED_SLOT) + NAME_OFFSET), PILOT_NAME_MAX);
        return name.substr(0, name.find('\0'));
    }
};

}  // namespace

TEST_F(LocaleRun, TheFullScreenShowsAndTakesTheLocalesCharacters) {
    for (const LocaleCase& c : cases()) {
        writeFileBytes(folder / "roster.dat", roster);
        PtySession session(folder.dir, {.locale = c.locale, .environment = c.environment});
        ASSERT_TRUE(session.waitForText("Q. quit.")) << c.locale << session.screenText();
        answer(session, "a", "Which pilot do you want to edit?");
        EXPECT_NE(session.output().find(c.shownName), std::string::npos) << c.locale;
        answer(session, "2", "What information do you wish to change?");
        answer(session, "n", "Current name");
        const int bells = session.bells();
        answer(session, "X" + c.typedE, "What information do you wish to change?");
        EXPECT_EQ(session.bells(), bells + (c.storedX == "X" ? 1 : 0)) << c.locale;
        answer(session, "e", "Are you sure you want to change this pilot record?");
        answer(session, "y", "Q. quit.");
        session.send(std::string("q") + keys::ENTER);
        EXPECT_EQ(session.waitForExit(), 0) << c.locale;
        EXPECT_EQ(nameStored(), c.storedX) << c.locale;
    }
}

TEST_F(LocaleRun, LineModeShowsAndTakesTheLocalesCharactersAndPaths) {
    for (const LocaleCase& c : cases()) {
        writeFileBytes(folder / "roster.dat", roster);
        const std::string input = "A\n2\nn\nX" + c.typedE + "\nE\nY\nC\n2\nD\nr" + c.typedE + ".txt\nQ\n";
        std::vector<std::string> environment = c.environment;
        environment.push_back("LC_ALL=" + c.locale);
        BinaryRun run = runBinary(folder.dir, input, {}, environment);
        EXPECT_EQ(run.status, 0) << c.locale << run.errors;
        EXPECT_NE(run.output.find("2.  " + c.shownName + "\n"), std::string::npos) << c.locale << run.output;
        EXPECT_EQ(nameStored(), c.storedX) << c.locale;
        EXPECT_TRUE(std::filesystem::exists(folder / c.reportName)) << c.locale;
        std::filesystem::remove(folder / c.reportName);
    }
}
