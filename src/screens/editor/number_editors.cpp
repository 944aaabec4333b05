#include "screens/editor/number_editors.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "screens/editor/choice_lists.h"
#include "roster/roster_layout.h"

namespace varnok {

namespace {

constexpr NameEditor PILOT_NAME_EDITOR{
    .currentText = "Current name: ", .newText = "New name: ", .most = PILOT_NAME_MAX};
constexpr NameEditor SQUADRON_NAME_EDITOR{
    .currentText = "Current squadron name: ", .newText = "New squadron name: ", .most = SQUADRON_NAME_MAX};

// A number editor: its texts, where its number lives in the pilot, and the highest number the
// roster can hold there, which may depend on the pilot's other fields.
struct NumberEditor {
    std::string_view oldValueText;
    std::string_view prompt;
    long (*value)(const PilotRecord&);
    void (*store)(PilotRecord&, std::int16_t);
    int (*highest)(const PilotRecord&);
};

// A score editor takes no more than a number answer can hold, although the file's word holds more.
constexpr int SCORE_MAX = std::numeric_limits<std::int16_t>::max();
constexpr int MISSIONS_MAX = MISSIONS_PER_CAMPAIGN_WORD - 1;
// The most campaigns the editor takes; with the most missions beside them the word still holds the sum.
constexpr int CAMPAIGNS_MAX = 327;
static_assert(CAMPAIGNS_MAX * MISSIONS_PER_CAMPAIGN_WORD + MISSIONS_MAX <= WORD_MAX);

// Campaigns x 100 + missions must fit the file's word: each bound leaves room for the other count.
int highestMissions(const PilotRecord& pilot) {
    const long room = WORD_MAX - static_cast<long>(pilot.campaigns) * MISSIONS_PER_CAMPAIGN_WORD;
    return static_cast<int>(std::clamp(room, 0L, static_cast<long>(MISSIONS_MAX)));
}

int highestCampaigns(const PilotRecord& pilot) {
    const long room = (WORD_MAX - std::max(static_cast<long>(pilot.missions), 0L)) / MISSIONS_PER_CAMPAIGN_WORD;
    return static_cast<int>(std::clamp(room, 0L, static_cast<long>(CAMPAIGNS_MAX)));
}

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

template <int most>
int fixedHighest(const PilotRecord&) {
    return most;
}

// One row per editor: the three scores, the missions, the campaigns and the phoenixes.
template <auto member>
constexpr NumberEditor numberEditor(std::string_view oldValueText, std::string_view prompt,
                                    int (*highest)(const PilotRecord&)) {
    return {.oldValueText = oldValueText,
            .prompt = prompt,
            .value = heldNumber<member>,
            .store = storeNumber<member>,
            .highest = highest};
}

constexpr NumberEditor TOTAL_SCORE_EDITOR = numberEditor<&PilotRecord::totalScore>(
    "Old total mission score: ", "New total mission score: ", fixedHighest<SCORE_MAX>);
constexpr NumberEditor BEST_SCORE_EDITOR = numberEditor<&PilotRecord::bestScore>(
    "Old best mission score: ", "New best mission score: ", fixedHighest<SCORE_MAX>);
constexpr NumberEditor LAST_SCORE_EDITOR = numberEditor<&PilotRecord::lastScore>(
    "Old last mission score: ", "New last mission score: ", fixedHighest<SCORE_MAX>);
constexpr NumberEditor MISSIONS_EDITOR = numberEditor<&PilotRecord::missions>(
    "Old number of missions : ", "What do you want the new number of missions to be : ", highestMissions);
constexpr NumberEditor CAMPAIGNS_EDITOR = numberEditor<&PilotRecord::campaigns>(
    "Old number of campaigns : ", "What do you want the new number of campaigns to be : ", highestCampaigns);
// The file holds the phoenix count in one byte.
constexpr NumberEditor PHOENIXES_EDITOR = numberEditor<&PilotRecord::phoenixes>(
    "Old number of phoenix : ", "What do you want the new number of phoenixes to be : ", fixedHighest<BYTE_MAX>);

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

void editPilotNumber(Console& console, const NumberEditor& editor, PilotRecord& pilot) {
    Screen& screen = console.screen;
    startScreen(screen);
    writeText(screen, editor.oldValueText);
    writeLine(screen, std::to_string(editor.value(pilot)));
    editor.store(pilot, askNumberInRange(console, editor.prompt, 0, editor.highest(pilot)));
}

} // namespace

void editMedalCounts(Console& console, Medals& medals) {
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
    for (std::size_t i = 0; i < MEDAL_COUNT; ++i)
        medals[i] = askNumberInRange(console, std::string(MEDAL_NAMES[i]) + " : ", 0, BYTE_MAX);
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
