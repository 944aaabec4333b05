// The command rows against what is written about them elsewhere: the manual page lists each.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "commands/command_line.h"
#include "commands/command_rows.h"

using namespace varnok;

namespace {

// The manual page's COMMANDS section, up to the next section.
std::string manPageCommands() {
    std::ifstream in(VARNOK_MAN_PAGE);
    const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t start = page.find("\n.SH COMMANDS\n");
    EXPECT_NE(start, std::string::npos);
    return page.substr(start, page.find("\n.SH ", start + 1) - start);
}

}  // namespace

TEST(CommandRows, TheManualPageListsEveryCommandAndEachHasItsHelp) {
    const std::string commands = manPageCommands();
    for (const CommandRow& row : listedCommandRows()) {
        SCOPED_TRACE(row.name);
        const std::string name(row.name);
        EXPECT_TRUE(commands.find("\n.B " + name + "\n") != std::string::npos ||
                    commands.find("\n.BI " + name + " ") != std::string::npos ||
                    commands.find("\n.BR " + name + " ") != std::string::npos)
            << "no .TP entry for " << name;
        EXPECT_TRUE(helpText(&row).starts_with("Usage: varnok-roster " + name));
        EXPECT_NE(helpText(nullptr).find("\n  " + name), std::string::npos);
    }
}

TEST(CommandRows, TheCompletionsOwnCommandIsInNeitherTheHelpNorTheManualPageNorATypoHint) {
    const CommandRow* backups = findCommandRow("__backups");
    ASSERT_NE(backups, nullptr);
    EXPECT_TRUE(backups->hidden);
    EXPECT_EQ(helpText(nullptr).find("__backups"), std::string::npos);
    EXPECT_EQ(manPageCommands().find("__backups"), std::string::npos);
    char program[] = "varnok-roster";
    char typo[] = "__backup";
    char* argv[] = {program, typo, nullptr};
    const CommandLine line = parseCommandLine(2, argv);
    EXPECT_EQ(line.action, CommandLine::Action::refuse);
    EXPECT_EQ(line.text.find("did you mean"), std::string::npos) << line.text;
}
