// The command rows against what is written about them elsewhere: the manual page lists each.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "commands/command_line.h"
#include "commands/command_rows.h"

using namespace varnok;

namespace {

// A section of the manual page, from its heading up to the next.
std::string manPageSection(const std::string& heading) {
    std::ifstream in(VARNOK_MAN_PAGE);
    const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The newlines and .SH around the heading keep the match to a whole heading line, not a
    // mention of the words in the text or a longer heading.
    const std::size_t start = page.find("\n.SH " + heading + "\n");
    EXPECT_NE(start, std::string::npos) << heading;
    // The search starts one past start, or it would find this same heading again. In the page's
    // last section it finds nothing, and the huge count is cut to the end of the page.
    return page.substr(start, page.find("\n.SH ", start + 1) - start);
}

std::string manPageCommands() { return manPageSection("COMMANDS"); }

// The tags of the .TP entries in text, in order: "0", "N".
std::vector<std::string> entryTags(const std::string& text) {
    std::vector<std::string> tags;
    const std::string entry = "\n.TP\n.";
    for (std::size_t at = text.find(entry); at != std::string::npos; at = text.find(entry, at + 1)) {
        // After the dot come the macro's name, a space and the tag, so a line .B 130 under .TP
        // gives 130.
        const std::size_t start = text.find(' ', at + entry.size()) + 1;
        tags.push_back(text.substr(start, text.find('\n', start) - start));
    }
    return tags;
}

}  // namespace

TEST(CommandRows, TheManualPageListsEveryCommandAndEachHasItsHelp) {
    const std::string commands = manPageCommands();
    for (const CommandRow& row : listedCommandRows()) {
        SCOPED_TRACE(row.name);
        const std::string name(row.name);
        // A name alone on its line follows .B, one with more after it .BI or .BR. The newline or
        // space after the name keeps a longer name that begins the same from counting.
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
    // One letter short of the hidden name, so a hint that looked at hidden rows would have this
    // one to offer.
    char typo[] = "__backup";
    char* argv[] = {program, typo, nullptr};
    const CommandLine line = parseCommandLine(2, argv);
    EXPECT_EQ(line.action, CommandLine::Action::refuse);
    EXPECT_EQ(line.text.find("did you mean"), std::string::npos) << line.text;
}

TEST(CommandRows, TheManualPageGivesTheEditorsStatusesThenTheCommandsEachInNumericOrder) {
    const std::string statuses = manPageSection("EXIT STATUS");
    const std::size_t commands = statuses.find("\nThe commands:\n");
    ASSERT_NE(commands, std::string::npos);
    EXPECT_NE(statuses.find("\nThe editor:\n"), std::string::npos);
    // The section is split because both lists hold 0, 2, 130 and 143. Comparing whole vectors
    // fails on a missing, added or misplaced status alike.
    EXPECT_EQ(entryTags(statuses.substr(0, commands)),
              (std::vector<std::string>{"0", "2", "N", "76", "100", "101", "130", "143"}));
    EXPECT_EQ(entryTags(statuses.substr(commands)),
              (std::vector<std::string>{"0", "1", "2", "3", "130", "141", "143"}));
}
