#pragma once
// The free-form editors: names, numbers and medal counts, all shown in the label colour.
#include <cstdint>
#include <string_view>

#include "tui/answers.h"
#include "tui/terminal.h"
#include "roster/records.h"

namespace varnok {

// The texts of a name editor and the most characters it keeps.
struct NameEditor {
    std::string_view currentText;
    std::string_view newText;
    std::size_t most;
};

inline constexpr NameEditor PILOT_NAME_EDITOR{"Current name: ", "New name: ", PILOT_NAME_MAX};
inline constexpr NameEditor SQUADRON_NAME_EDITOR{"Current squadron name: ", "New squadron name: ", SQUADRON_NAME_MAX};
inline constexpr NameEditor WINGMAN_NAME_EDITOR{"Current name: ", "New name: ", WINGMAN_NAME_MAX};

// Shows the current name, reads a line and stores its first `most` characters as typed.
template <std::size_t N>
void editNameArray(Console& console, const NameEditor& editor, NameArray<N>& name) {
    Screen& screen = console.screen;
    clearScreen(screen);
    setColour(screen, LABEL_COLOUR);
    writeText(screen, editor.currentText);
    writeText(screen, nameText(name));
    writeLineEnd(screen);
    writeText(screen, editor.newText);
    storeName(name, readTextAnswer(console), editor.most);
}

// The numbers of a pilot that the number editors change.
enum class PilotNumber { TotalScore, BestScore, LastScore, Missions, Campaigns, Phoenixes };

// The texts of a number editor and the field it changes.
struct NumberEditor {
    std::string_view oldValueText;
    std::string_view prompt;
    PilotNumber field;
};

inline constexpr NumberEditor TOTAL_SCORE_EDITOR{"Old total mission score: ", "New total mission score: ",
                                                 PilotNumber::TotalScore};
inline constexpr NumberEditor BEST_SCORE_EDITOR{"Old best mission score: ", "New best mission score: ",
                                                PilotNumber::BestScore};
inline constexpr NumberEditor LAST_SCORE_EDITOR{"Old last mission score: ", "New last mission score: ",
                                                PilotNumber::LastScore};
inline constexpr NumberEditor MISSIONS_EDITOR{"Old number of missions : ",
                                              "What do you want the new number of missions to be : ",
                                              PilotNumber::Missions};
inline constexpr NumberEditor CAMPAIGNS_EDITOR{"Old number of campaigns : ",
                                               "What do you want the new number of campaigns to be : ",
                                               PilotNumber::Campaigns};
inline constexpr NumberEditor PHOENIXES_EDITOR{"Old number of phoenix : ",
                                               "What do you want the new number of phoenixes to be : ",
                                               PilotNumber::Phoenixes};

// The most a medal count or the phoenix count can be: the file holds each in one byte.
constexpr int BYTE_COUNT_MAX = 255;
constexpr int SCORE_MAX = 32767;
constexpr int MISSIONS_MAX = 99;
// Campaigns and missions share one word: campaigns x 100 + missions may be at most this.
constexpr int MISSION_WORD_MAX = 32767;

// The value a number editor shows, and the range it takes; both may depend on the other fields.
long pilotNumber(const PilotRecord& pilot, PilotNumber field);
int highestPilotNumber(const PilotRecord& pilot, PilotNumber field);

// Writes the prompt and reads a number; a non-number or one outside low to high is answered with
// the range message under it, and the prompt is asked again on the next row.
std::int16_t askNumberInRange(Console& console, std::string_view prompt, int low, int high);
void editPilotNumber(Console& console, const NumberEditor& editor, PilotRecord& pilot);
// The medals page: the old counts, then all eight asked in medal order, each stored at once.
void editMedalCounts(Console& console, Medals& medals);

void editName(Console& console, PilotRecord& pilot);
void editSquadronName(Console& console, PilotRecord& pilot);
void editTotalScore(Console& console, PilotRecord& pilot);
void editBestScore(Console& console, PilotRecord& pilot);
void editLastScore(Console& console, PilotRecord& pilot);
void editMissions(Console& console, PilotRecord& pilot);
void editCampaigns(Console& console, PilotRecord& pilot);
void editPhoenixes(Console& console, PilotRecord& pilot);
void editMedals(Console& console, PilotRecord& pilot);

} // namespace varnok
