#include "screens/program.h"

#include "roster/game_folder.h"
#include "roster/roster_access.h"
#include "screens/main_menu.h"
#include "tui/answers.h"

namespace varnok {
namespace {

// Tests that the roster can be opened for reading and writing; otherwise says so, keeps why for the
// shell, and waits for Enter. Returns whether it can.
bool requireFile(Session& session, const char* fileName, const char* secondLine) {
    session.rosterRefusal = whyRosterWillNotOpen(session.folder);
    if (session.rosterRefusal.reason.empty())
        return true;
    Screen& screen = session.console.screen;
    writeLineEnd(screen);
    writeLineEnd(screen);
    writeLineEnd(screen);
    writeText(screen, "Could not find ");
    writeText(screen, fileName);
    writeLine(screen, ". Please make sure that");
    writeLine(screen, secondLine);
    writeLine(screen, "Please hit <Enter> to exit...");
    const HelpWhileAsking help(
        session.console,
        HelpPage{.title = "a missing file", .keys = {{"Enter", "Leave the editor."}}, .answer = {}, .goBack = {}});
    waitForEnter(session.console);
    return false;
}

}  // namespace

int runProgram(Session& session) {
    Screen& screen = session.console.screen;
    startScreen(screen);
    if (requireFile(session, "roster.dat", "this program is in the VARNOK directory."))
        runMainMenu(session);
    showFarewell(screen);
    session.console.terminal.showFinal(screen);
    return 0;
}

}  // namespace varnok
