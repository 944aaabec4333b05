#pragma once
// The in-memory pilot and its four wingmen, shaped for showing and editing.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace varnok {

// Ends a name inside its array in memory; in the file a name ends with a 0 byte.
constexpr char NAME_END = 2;

constexpr std::size_t PILOT_NAME_MAX = 25;
constexpr std::size_t SQUADRON_NAME_MAX = 30;
constexpr std::size_t WINGMAN_NAME_MAX = 11;
// The squadron array has room for 33 characters and NAME_END, more than the 30 that fit before the
// insignia byte in the file; the load and the editor never fill the positions past the file's limit.
constexpr std::size_t SQUADRON_NAME_POSITIONS = 34;
constexpr std::size_t MEDAL_COUNT = 8;
constexpr std::size_t WINGMAN_COUNT = 4;

// The eight medal abbreviations in medal order, each four characters.
inline constexpr std::array<std::string_view, MEDAL_COUNT> MEDAL_NAMES = {"CMOH", "DFC ", "SS  ", "BSV ",
                                                                          "ACV ", "ACM ", "PH  ", "NDS "};

// A name's characters followed by NAME_END; positions after the marker carry nothing.
template <std::size_t N>
using NameArray = std::array<char, N>;

using Medals = std::array<std::int16_t, MEDAL_COUNT>;

// One pilot of the roster; coded fields hold their label texts.
struct PilotRecord {
    NameArray<PILOT_NAME_MAX + 1> name{NAME_END};
    NameArray<SQUADRON_NAME_POSITIONS> squadronName{NAME_END};
    std::uint16_t bestScore = 0;
    std::uint16_t lastScore = 0;
    std::uint16_t totalScore = 0;
    Medals medals{};
    std::string rank;
    std::string area;
    std::string insignia;
    std::string flightConfig;
    std::string status;
    std::int16_t missions = 0;
    std::int16_t campaigns = 0;
    std::int32_t phoenixes = 0;
    std::string cpgControls;
    std::string enemyQuality;
    std::int16_t flightControl = 0;
    std::int16_t landings = 0;
    std::int16_t avoidance = 0;
    std::int16_t wind = 0;
    std::int16_t visibility = 0;
    bool operator==(const PilotRecord&) const = default;
};

// One of a pilot's wingmen.
struct WingmanRecord {
    NameArray<WINGMAN_NAME_MAX + 1> name{NAME_END};
    Medals medals{};
    std::string face;
    std::string rank;
    bool operator==(const WingmanRecord&) const = default;
};

// A pilot's four wingmen, shown as the letters A to D.
using WingmanTable = std::array<WingmanRecord, WINGMAN_COUNT>;

// The characters of a name up to its first NAME_END.
template <std::size_t N>
std::string nameText(const NameArray<N>& name) {
    std::string text;
    for (char c : name) {
        if (c == NAME_END)
            break;
        text += c;
    }
    return text;
}

// Stores the first `most` characters of text (and no more than the array can hold) followed by NAME_END.
// A NAME_END inside the text ends the name there, as every reader of the array would see it; the
// positions after the marker are cleared, so two arrays holding the same name compare equal.
template <std::size_t N>
void storeName(NameArray<N>& name, std::string_view text, std::size_t most = N - 1) {
    const std::size_t length = std::min({text.find(NAME_END), text.size(), most, N - 1});
    std::fill(name.begin(), name.end(), 0);
    std::copy_n(text.begin(), length, name.begin());
    name[length] = NAME_END;
}

}  // namespace varnok
