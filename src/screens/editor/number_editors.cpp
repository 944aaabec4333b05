#include "screens/editor/number_editors.h"

#include <algorithm>
#include <string>

#include "screens/editor/choice_lists.h"
#include "roster/roster_layout.h"

namespace varnok {

namespace {

void storePilotNumber(PilotRecord& pilot, PilotNumber field, std::int16_t value) {
    switch (field) {
    case PilotNumber::TotalScore: pilot.totalScore = static_cast<std::uint16_t>(value); break;
    case PilotNumber::BestScore: pilot.bestScore = static_cast<std::uint16_t>(value); break;
    case PilotNumber::LastScore: pilot.lastScore = static_cast<std::uint16_t>(value); break;
    case PilotNumber::Missions: pilot.missions = value; break;
    case PilotNumber::Campaigns: pilot.campaigns = value; break;
    case PilotNumber::Phoenixes: pilot.phoenixes = value; break;
    }
}

// Campaigns share the file's word with the missions: the range leaves room for the missions held.
int highestCampaigns(const PilotRecord& pilot) {
    const int missions = std::clamp(static_cast<int>(pilot.missions), 0, MISSIONS_MAX);
    return (MISSION_WORD_MAX - missions) / MISSIONS_PER_CAMPAIGN_WORD;
}

} // namespace

long pilotNumber(const PilotRecord& pilot, PilotNumber field) {
    switch (field) {
    case PilotNumber::TotalScore: return pilot.totalScore;
    case PilotNumber::BestScore: return pilot.bestScore;
    case PilotNumber::LastScore: return pilot.lastScore;
    case PilotNumber::Missions: return pilot.missions;
    case PilotNumber::Campaigns: return pilot.campaigns;
    case PilotNumber::Phoenixes: return pilot.phoenixes;
    }
    return 0;
}

int highestPilotNumber(const PilotRecord& pilot, PilotNumber field) {
    switch (field) {
    case PilotNumber::Missions: return MISSIONS_MAX;
    case PilotNumber::Campaigns: return highestCampaigns(pilot);
    case PilotNumber::Phoenixes: return BYTE_COUNT_MAX;
    default: return SCORE_MAX;
    }
}

std::int16_t askNumberInRange(Console& console, std::string_view prompt, int low, int high) {
    Screen& screen = console.screen;
    writeText(screen, prompt);
    NumberAnswer answer = readNumberAnswer(console);
    while (!inRange(answer, low, high)) {
        writeText(screen, rangeMessage(low, high));
        writeLineEnd(screen);
        writeText(screen, prompt);
        answer = readNumberAnswer(console);
    }
    return *answer;
}

void editPilotNumber(Console& console, const NumberEditor& editor, PilotRecord& pilot) {
    Screen& screen = console.screen;
    clearScreen(screen);
    setColour(screen, LABEL_COLOUR);
    writeText(screen, editor.oldValueText);
    writeText(screen, std::to_string(pilotNumber(pilot, editor.field)));
    writeLineEnd(screen);
    std::int16_t value = askNumberInRange(console, editor.prompt, 0, highestPilotNumber(pilot, editor.field));
    storePilotNumber(pilot, editor.field, value);
}

void editMedalCounts(Console& console, Medals& medals) {
    Screen& screen = console.screen;
    clearScreen(screen);
    setColour(screen, LABEL_COLOUR);
    writeText(screen, "Medals");
    writeLineEnd(screen);
    for (std::size_t i = 0; i < MEDAL_COUNT; ++i) {
        writeText(screen, MEDAL_NAMES[i]);
        writeText(screen, " : ");
        writeText(screen, std::to_string(medals[i]));
        writeLineEnd(screen);
    }
    writeLineEnd(screen);
    writeText(screen, "Type in a new value for each of the medals.");
    writeLineEnd(screen);
    for (std::size_t i = 0; i < MEDAL_COUNT; ++i)
        medals[i] = askNumberInRange(console, std::string(MEDAL_NAMES[i]) + " : ", 0, BYTE_COUNT_MAX);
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
