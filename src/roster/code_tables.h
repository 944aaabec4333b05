#pragma once
// The code tables of "roster.dat": each one-byte code and the label text it stands for.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnok {

// A code table: the label of code c is entry c.
using CodeTable = std::span<const std::string_view>;

inline constexpr std::array<std::string_view, 12> RANK_LABELS = {"WOC", "WO1", "WO2", "WO3", "WO4", "2LT",
                                                                 "1LT", "CPT", "MAJ", "LTC", "COL", "BG "};

inline constexpr std::array<std::string_view, 18> INSIGNIA_LABELS = {"1st air cavalry",
                                                                     "Indian head",
                                                                     "Falcon in circle",
                                                                     "Vertical sword",
                                                                     "Cobra with wings",
                                                                     "Chop and drop",
                                                                     "Skull and wings",
                                                                     "Falcon in triangle",
                                                                     "Two crossed swords",
                                                                     "Hornet",
                                                                     "Lightning bolt and wings",
                                                                     "Cougar",
                                                                     "101st air assault division",
                                                                     "82nd airborne",
                                                                     "Scorpion",
                                                                     "Ace of spades",
                                                                     "Sword and helmet",
                                                                     "Star and five stripes"};

inline constexpr std::array<std::string_view, 5> FLIGHT_CONFIG_LABELS = {"Training", "Single", "Simulated", "Flight",
                                                                         "Campaign"};

inline constexpr std::array<std::string_view, 5> STATUS_LABELS = {"Replacement", "Active", "Retired", "MIA", "KIA"};

inline constexpr std::array<std::string_view, 4> AREA_LABELS = {"Central Europe", "Middle East", "Antarctica",
                                                                "Phillipines"};

inline constexpr std::array<std::string_view, 3> CPG_LABELS = {"Weapons and Counter Measures", "Counter Measures",
                                                               "None"};

inline constexpr std::array<std::string_view, 4> ENEMY_QUALITY_LABELS = {"Poor", "Average", "Crack", "Elite"};

// Face labels line their words up in columns, and several codes share one label.
inline constexpr std::array<std::string_view, 30> FACE_LABELS = {"This is your picture",
                                                                 "left     in cockpit     Big mouthpiece",
                                                                 "left     in cockpit",
                                                                 "left     in cockpit",
                                                                 "forward  in cockpit",
                                                                 "forward  in cockpit     moustache",
                                                                 "left     in cockpit     helmet too big",
                                                                 "forward  in cockpit     black visor",
                                                                 "forward  in cockpit",
                                                                 "left     out cockpit",
                                                                 "right    in cockpit     blue visor",
                                                                 "forward  in cockpit",
                                                                 "forward  in cockpit     moustache,glasses",
                                                                 "forward  out cockpit    moustache",
                                                                 "right    in cockpit     monocle sight",
                                                                 "right    in cockpit     black visor",
                                                                 "forward  in cockpit     black visor",
                                                                 "forward  in cockpit",
                                                                 "left     in cockpit     almost same as 00",
                                                                 "forward  in cockpit",
                                                                 "forward  in cockpit     head's too small",
                                                                 "forward  in cockpit",
                                                                 "right    in cockpit     black visor",
                                                                 "right    in cockpit     monocle sight",
                                                                 "forward  in cockpit     black visor",
                                                                 "left     in cockpit     moustache",
                                                                 "right    in cockpit     monocle, glasses",
                                                                 "forward  in cockpit",
                                                                 "forward  in cockpit",
                                                                 "right    in cockpit     blue visor"};

// The words the screens show for the five on/off reality switches, by stored value; the file holds
// the value itself, 0 or 1.
inline constexpr std::array<std::string_view, 2> FLIGHT_CONTROL_LABELS = {"Easy", "Realistic"};
inline constexpr std::array<std::string_view, 2> LANDINGS_LABELS = {"No crashes", "Realistic"};
// Avoidance is the one switch whose 0 means on.
inline constexpr std::array<std::string_view, 2> AVOIDANCE_LABELS = {"On", "Off"};
inline constexpr std::array<std::string_view, 2> WIND_LABELS = {"None", "Realistic"};
inline constexpr std::array<std::string_view, 2> VISIBILITY_LABELS = {"Clear", "Realistic"};

// A wording the screens show for a label other than the table's own, which set and apply take as
// that label: the label is what gets stored, and what dump writes.
struct LabelSpelling {
    std::string_view spelling;
    std::string_view label;
};
using LabelSpellings = std::span<const LabelSpelling>;

// The CPG menu says "Counter Measures only"; the reality screen spells "Realisitic".
inline constexpr std::array<LabelSpelling, 1> CPG_SPELLINGS = {{{"Counter Measures only", "Counter Measures"}}};
inline constexpr std::array<LabelSpelling, 1> REALISTIC_SPELLINGS = {{{"Realisitic", "Realistic"}}};

inline constexpr CodeTable RANK_TABLE{RANK_LABELS};
inline constexpr CodeTable INSIGNIA_TABLE{INSIGNIA_LABELS};
inline constexpr CodeTable FLIGHT_CONFIG_TABLE{FLIGHT_CONFIG_LABELS};
inline constexpr CodeTable STATUS_TABLE{STATUS_LABELS};
inline constexpr CodeTable AREA_TABLE{AREA_LABELS};
inline constexpr CodeTable CPG_TABLE{CPG_LABELS};
inline constexpr CodeTable ENEMY_QUALITY_TABLE{ENEMY_QUALITY_LABELS};
inline constexpr CodeTable FACE_TABLE{FACE_LABELS};
inline constexpr CodeTable FLIGHT_CONTROL_TABLE{FLIGHT_CONTROL_LABELS};
inline constexpr CodeTable LANDINGS_TABLE{LANDINGS_LABELS};
inline constexpr CodeTable AVOIDANCE_TABLE{AVOIDANCE_LABELS};
inline constexpr CodeTable WIND_TABLE{WIND_LABELS};
inline constexpr CodeTable VISIBILITY_TABLE{VISIBILITY_LABELS};

// The label of a code; a code outside the table gives "unknown code N", which is no label of any table.
std::string decodeLabel(CodeTable table, long code);
// A label as JSON, the commands and their messages give it: without the blanks around it and with
// each run of blanks inside it made one ("BG", "forward in cockpit moustache"). The screens keep
// the padded labels, which line their words up in columns.
std::string jsonLabel(std::string_view label);
// The table's labels as jsonLabel gives them, each once, in the order of their first codes.
std::vector<std::string> jsonLabels(CodeTable table);
// The code of a label: the last row whose label matches exactly; none when no row matches.
std::optional<std::uint8_t> encodeLabel(CodeTable table, std::string_view label);

}  // namespace varnok
