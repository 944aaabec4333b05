/*
 * Shows an old value, asks for a new one and stores it through the field's row. Single numbers go
 * through editPilotNumber, which narrows the row's range by the room the pilot's other count
 * leaves and has askNumberInRange repeat the question until an answer fits. The medal pages put
 * that same question once for each medal, for the pilot or a wingman alike, while names go through
 * the header's editNameField, which takes the first answer it gets. The public edit functions only
 * pair a record with its texts and row.
 */
#include "screens/editor/number_editors.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "screens/editor/choice_lists.h"

namespace varnok {

namespace {

constexpr NameEditor PILOT_NAME_EDITOR{
    .currentText = "Current name: ", .newText = "New name: ", .helpTitle = "the pilot's name"};
constexpr NameEditor SQUADRON_NAME_EDITOR{
    .currentText = "Current squadron name: ", .newText = "New squadron name: ", .helpTitle = "the squadron's name"};

// A number editor: its texts, the row of the field it changes (whose editor range it takes),
// and, for the two counts that share the mission word, the room the pilot's other count leaves
// (none for the others) and what is said when it leaves none.
struct NumberEditor {
    std::string_view oldValueText;
    std::string_view prompt;
    std::string_view helpTitle;
    // Held by reference, so the row must outlive the editor; the constexpr editors below can bind
    // it only to a row with static storage.
    const FieldRow& row;
    // Called each time the editor opens, so the limit follows the other count as it stands in the
    // record at that moment.
    NumberRange (*room)(const PilotRecord&) = nullptr;
    std::string_view noRoomText = {};
};

constexpr NumberEditor TOTAL_SCORE_EDITOR{.oldValueText = "Old total mission score: ",
                                          .prompt = "New total mission score: ",
                                          .helpTitle = "the total mission score",
                                          .row = fieldNamed("totalScore")};
constexpr NumberEditor BEST_SCORE_EDITOR{.oldValueText = "Old best mission score: ",
                                         .prompt = "New best mission score: ",
                                         .helpTitle = "the best mission score",
                                         .row = fieldNamed("bestScore")};
constexpr NumberEditor LAST_SCORE_EDITOR{.oldValueText = "Old last mission score: ",
                                         .prompt = "New last mission score: ",
                                         .helpTitle = "the last mission score",
                                         .row = fieldNamed("lastScore")};
// Campaigns loaded from a roster written elsewhere can fill the mission word: the missions then
// wait until the campaigns are lowered.
constexpr NumberEditor MISSIONS_EDITOR{.oldValueText = "Old number of missions : ",
                                       .prompt = "What do you want the new number of missions to be : ",
                                       .helpTitle = "the number of missions",
                                       .row = fieldNamed("missions"),
                                       .room = missionsRoom,
                                       .noRoomText = "The number of campaigns must be lowered before the missions."};
constexpr NumberEditor CAMPAIGNS_EDITOR{.oldValueText = "Old number of campaigns : ",
                                        .prompt = "What do you want the new number of campaigns to be : ",
                                        .helpTitle = "the number of campaigns",
                                        .row = fieldNamed("campaigns"),
                                        .room = campaignsRoom};
constexpr NumberEditor PHOENIXES_EDITOR{.oldValueText = "Old number of phoenix : ",
                                        .prompt = "What do you want the new number of phoenixes to be : ",
                                        .helpTitle = "the number of phoenixes",
                                        .row = fieldNamed("phoenixes")};

// The loop ends only on an answer inRange accepts, so the dereference after it has a number; a
// line without one is asked again like a number outside the bounds. Both bounds are themselves
// allowed, and both must fit std::int16_t, to which the answer is narrowed. With bounds 0 and 9,
// typing 12 prints the range message and the prompt again, and typing 9 then returns 9.
std::int16_t askNumberInRange(Console& console, std::string_view prompt, int low, int high) {
    Screen& screen = console.screen;
    writeText(screen, prompt);
    NumberAnswer answer = readNumberAnswer(console);
    while (!inRange(answer, low, high)) {
        writeLine(screen, rangeMessage(low, high));
        writeText(screen, prompt);
        answer = readNumberAnswer(console);
    }
    return *answer;
}

// What a number prompt's help says it takes.
std::string numberRangeText(long low, long high) {
    return "A whole number from " + std::to_string(low) + " to " + std::to_string(high) + ".";
}

void editPilotNumber(Console& console, const NumberEditor& editor, PilotRecord& pilot) {
    Screen& screen = console.screen;
    startScreen(screen);
    writeText(screen, editor.oldValueText);
    writeLine(screen, std::to_string(numberIn(editor.row, pilot)));
    const NumberRange range = editor.row.editorRange;
    // Without a room function the row's range stands in for the room, so the max and min below
    // leave it unchanged. With one, the overlap counts: a range of 0 to 500 and a room of 0 to 200
    // allow 0 to 200, while a room of 0 to -1 makes high smaller than low.
    const NumberRange room = editor.room ? editor.room(pilot) : range;
    const long low = std::max(range.low, room.low);
    const long high = std::min(range.high, room.high);
    // This must come before the question: with no number between low and high, askNumberInRange
    // would never accept an answer.
    if (high < low) {
        tellAndWait(console, editor.noRoomText);
        return;
    }
    // Built from the narrowed limits, so the help names the same numbers the question enforces. It
    // is a named object because it has to last until the question below is answered.
    const HelpWhileAsking help(console,
                               promptHelp(console, editor.helpTitle, numberRangeText(low, high), "the old number"));
    // The question is asked while the arguments are evaluated, so the record keeps its old number
    // until an accepted one is returned.
    storeNumberIn(editor.row, pilot,
                  askNumberInRange(console, editor.prompt, static_cast<int>(low), static_cast<int>(high)));
}

// The medals page of the pilot itself or of wingman `owner`, whose record is `record`.
template <typename Record>
void editMedalsOf(Console& console, std::size_t owner, Record& record) {
    // Every medal count, the pilot's and the wingmen's, takes the same range.
    const NumberRange medalRange = medalField(owner, 0).editorRange;
    Screen& screen = console.screen;
    startScreen(screen);
    writeLine(screen, "Medals");
    // The index i picks both the name and the field row, so MEDAL_NAMES and the medal rows must
    // keep the same order, here and in the asking loop below.
    for (std::size_t i = 0; i < MEDAL_COUNT; ++i) {
        writeText(screen, MEDAL_NAMES[i]);
        writeText(screen, " : ");
        writeLine(screen, std::to_string(numberIn(medalField(owner, i), record)));
    }
    writeLineEnd(screen);
    writeLine(screen, "Type in a new value for each of the medals.");
    const HelpWhileAsking help(console, promptHelp(console, "the medal counts",
                                                   "A count from " + std::to_string(medalRange.low) + " to " +
                                                       std::to_string(medalRange.high) +
                                                       " for each of the eight medals, one after another. Enter "
                                                       "alone keeps no count: the cursor moves to the next line, "
                                                       "where the count is still awaited. To keep a count, type it "
                                                       "again.",
                                                   "all eight old counts"));
    // Each count is stored before the next is asked, and no copy of the old ones is kept here. For
    // the pilot's own page, the editLeavably call around the menu action is what puts all the old
    // counts back after Esc.
    for (std::size_t i = 0; i < MEDAL_COUNT; ++i) {
        const FieldRow& row = medalField(owner, i);
        // The joined prompt is a temporary string passed as a view; it lives until this whole
        // statement ends, so it stays valid however often the question is repeated.
        storeNumberIn(row, record,
                      askNumberInRange(console, std::string(MEDAL_NAMES[i]) + " : ",
                                       static_cast<int>(row.editorRange.low), static_cast<int>(row.editorRange.high)));
    }
}

}  // namespace

// The caller passes the row's longest as `most`, so the limit the help states comes from the same
// row the name is stored through.
HelpPage nameHelp(const Console& console, const NameEditor& editor, std::size_t most) {
    return promptHelp(console, editor.helpTitle,
                      "Up to " + std::to_string(most) +
                          " characters; any more are cut off. An empty answer leaves the name empty.",
                      "the old name");
}

// The wingman number serves twice, choosing the medal rows and the record, so the two cannot drift
// apart. It must not be negative, as the cast would turn it into a huge index.
void editMedalCounts(Console& console, WingmanTable& wingmen, int w) {
    const auto owner = static_cast<std::size_t>(w);
    editMedalsOf(console, owner, wingmen.at(owner));
}

// The field name must belong to the record passed with it, here a field of the pilot; the row also
// sets how many characters are kept.
void editName(Console& console, PilotRecord& pilot) {
    editNameField(console, PILOT_NAME_EDITOR, fieldNamed("name"), pilot);
}
void editSquadronName(Console& console, PilotRecord& pilot) {
    editNameField(console, SQUADRON_NAME_EDITOR, fieldNamed("squadronName"), pilot);
}
void editTotalScore(Console& console, PilotRecord& pilot) { editPilotNumber(console, TOTAL_SCORE_EDITOR, pilot); }
void editBestScore(Console& console, PilotRecord& pilot) { editPilotNumber(console, BEST_SCORE_EDITOR, pilot); }
void editLastScore(Console& console, PilotRecord& pilot) { editPilotNumber(console, LAST_SCORE_EDITOR, pilot); }
void editMissions(Console& console, PilotRecord& pilot) { editPilotNumber(console, MISSIONS_EDITOR, pilot); }
void editCampaigns(Console& console, PilotRecord& pilot) { editPilotNumber(console, CAMPAIGNS_EDITOR, pilot); }
void editPhoenixes(Console& console, PilotRecord& pilot) { editPilotNumber(console, PHOENIXES_EDITOR, pilot); }
// PILOT_ITSELF stands where a wingman's index would, so medalField gives the pilot's own rows to
// go with the pilot record.
void editMedals(Console& console, PilotRecord& pilot) { editMedalsOf(console, PILOT_ITSELF, pilot); }

}  // namespace varnok
