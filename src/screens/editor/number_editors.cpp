#include "screens/editor/number_editors.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>

#include "screens/editor/choice_lists.h"

namespace varnok {

namespace {

constexpr NameEditor PILOT_NAME_EDITOR{.currentText = "Current name: ",
                                       .newText = "New name: ",
                                       .helpTitle = "the pilot's name",
                                       .most = fieldNamed("name").longest};
constexpr NameEditor SQUADRON_NAME_EDITOR{.currentText = "Current squadron name: ",
                                          .newText = "New squadron name: ",
                                          .helpTitle = "the squadron's name",
                                          .most = fieldNamed("squadronName").longest};

// A number editor: its texts, where its number lives in the pilot, the range its field's row
// gives the editor, and, for the two counts that share the mission word, the room the pilot's
// other count leaves (none for the others) and what is said when it leaves none.
struct NumberEditor {
    std::string_view oldValueText;
    std::string_view prompt;
    std::string_view helpTitle;
    long (*value)(const PilotRecord&);
    void (*store)(PilotRecord&, std::int16_t);
    NumberRange range;
    NumberRange (*room)(const PilotRecord&);
    std::string_view noRoomText;
};

// The number held in a pilot's field, as its editor shows it.
template <auto member>
long heldNumber(const PilotRecord& pilot) {
    return pilot.*member;
}

// Stores a number the editor accepted (never negative) in a field of any width.
template <auto member>
void storeNumber(PilotRecord& pilot, std::int16_t value) {
    using Field = std::remove_cvref_t<decltype(pilot.*member)>;
    pilot.*member = static_cast<Field>(value);
}

// One row per editor: the three scores, the missions, the campaigns and the phoenixes.
template <auto member>
constexpr NumberEditor numberEditor(std::string_view oldValueText, std::string_view prompt, std::string_view helpTitle,
                                    std::string_view key, NumberRange (*room)(const PilotRecord&) = nullptr,
                                    std::string_view noRoomText = {}) {
    return {.oldValueText = oldValueText,
            .prompt = prompt,
            .helpTitle = helpTitle,
            .value = heldNumber<member>,
            .store = storeNumber<member>,
            .range = fieldNamed(key).editorRange,
            .room = room,
            .noRoomText = noRoomText};
}

constexpr NumberEditor TOTAL_SCORE_EDITOR = numberEditor<&PilotRecord::totalScore>(
    "Old total mission score: ", "New total mission score: ", "the total mission score", "totalScore");
constexpr NumberEditor BEST_SCORE_EDITOR = numberEditor<&PilotRecord::bestScore>(
    "Old best mission score: ", "New best mission score: ", "the best mission score", "bestScore");
constexpr NumberEditor LAST_SCORE_EDITOR = numberEditor<&PilotRecord::lastScore>(
    "Old last mission score: ", "New last mission score: ", "the last mission score", "lastScore");
// Campaigns loaded from a roster written elsewhere can fill the mission word: the missions then
// wait until the campaigns are lowered.
constexpr NumberEditor MISSIONS_EDITOR = numberEditor<&PilotRecord::missions>(
    "Old number of missions : ", "What do you want the new number of missions to be : ", "the number of missions",
    "missions", missionsRoom,
    "The number of campaigns must be lowered before the missions.");
constexpr NumberEditor CAMPAIGNS_EDITOR =
    numberEditor<&PilotRecord::campaigns>("Old number of campaigns : ",
                                          "What do you want the new number of campaigns to be : ",
                                          "the number of campaigns", "campaigns", campaignsRoom);
constexpr NumberEditor PHOENIXES_EDITOR = numberEditor<&PilotRecord::phoenixes>(
    "Old number of phoenix : ", "What do you want the new number of phoenixes to be : ", "the number of phoenixes",
    "phoenixes");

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
    writeLine(screen, std::to_string(editor.value(pilot)));
    const NumberRange room = editor.room ? editor.room(pilot) : editor.range;
    const long low = std::max(editor.range.low, room.low);
    const long high = std::min(editor.range.high, room.high);
    if (high < low) {
        tellAndWait(console, editor.noRoomText);
        return;
    }
    const HelpWhileAsking help(console,
                               promptHelp(console, editor.helpTitle, numberRangeText(low, high), "the old number"));
    editor.store(pilot, askNumberInRange(console, editor.prompt, static_cast<int>(low), static_cast<int>(high)));
}

} // namespace

HelpPage nameHelp(const Console& console, const NameEditor& editor) {
    return promptHelp(console, editor.helpTitle,
                      "Up to " + std::to_string(editor.most) +
                          " characters; any more are cut off. An empty answer leaves the name empty.",
                      "the old name");
}

void editMedalCounts(Console& console, Medals& medals) {
    // Every medal count, the pilot's and the wingmen's, takes the same range.
    constexpr NumberRange MEDAL_RANGE = fieldNamed("medals.CMOH").editorRange;
    Screen& screen = console.screen;
    startScreen(screen);
    writeLine(screen, "Medals");
    for (std::size_t i = 0; i < MEDAL_COUNT; ++i) {
        writeText(screen, MEDAL_NAMES[i]);
        writeText(screen, " : ");
        writeLine(screen, std::to_string(medals[i]));
    }
    writeLineEnd(screen);
    writeLine(screen, "Type in a new value for each of the medals.");
    const HelpWhileAsking help(
        console, promptHelp(console, "the medal counts",
                            "A count from " + std::to_string(MEDAL_RANGE.low) + " to " +
                                std::to_string(MEDAL_RANGE.high) + " for each of the eight medals, one after another.",
                            "all eight old counts"));
    for (std::size_t i = 0; i < MEDAL_COUNT; ++i)
        medals[i] = askNumberInRange(console, std::string(MEDAL_NAMES[i]) + " : ", static_cast<int>(MEDAL_RANGE.low),
                                     static_cast<int>(MEDAL_RANGE.high));
}

void editName(Console& console, PilotRecord& pilot) { editNameArray(console, PILOT_NAME_EDITOR, pilot.name); }
void editSquadronName(Console& console, PilotRecord& pilot) {
    editNameArray(console, SQUADRON_NAME_EDITOR, pilot.squadronName);
}
void editTotalScore(Console& console, PilotRecord& pilot) { editPilotNumber(console, TOTAL_SCORE_EDITOR, pilot); }
void editBestScore(Console& console, PilotRecord& pilot) { editPilotNumber(console, BEST_SCORE_EDITOR, pilot); }
void editLastScore(Console& console, PilotRecord& pilot) { editPilotNumber(console, LAST_SCORE_EDITOR, pilot); }
void editMissions(Console& console, PilotRecord& pilot) { editPilotNumber(console, MISSIONS_EDITOR, pilot); }
void editCampaigns(Console& console, PilotRecord& pilot) { editPilotNumber(console, CAMPAIGNS_EDITOR, pilot); }
void editPhoenixes(Console& console, PilotRecord& pilot) { editPilotNumber(console, PHOENIXES_EDITOR, pilot); }
void editMedals(Console& console, PilotRecord& pilot) { editMedalCounts(console, pilot.medals); }

} // namespace varnok
