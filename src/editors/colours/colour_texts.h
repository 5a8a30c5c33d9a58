#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qv::colours {

// The colour names as the page shows them: eight fields of 7 characters, indexed by the code.
inline constexpr std::size_t name_width = 7;
inline constexpr std::string_view names =
    "Black  Blue   Red    MagentaGreen  Cyan   Yellow White  ";
constexpr std::string_view name(std::uint8_t code) {
  return names.substr((code & 0x07) * name_width, name_width);
}

// The page body shared by both sets: two heading lines, then one line per entry with the
// foreground name at one column and the background name at the other.
inline constexpr std::size_t heading_lines = 2;
inline constexpr std::size_t foreground_column = 5;
inline constexpr std::size_t background_column = 13;
inline constexpr std::string_view page_template =
    "     fore    back\r\n"
    "     ground  ground\r\n"
    "F0   XXXXXXX XXXXXXX  Display Color\r\n"
    "F1   XXXXXXX XXXXXXX  Status Color\r\n"
    "F2   XXXXXXX XXXXXXX  Command Color\r\n"
    "F3   XXXXXXX XXXXXXX  Error Message Color\r\n"
    "F4   XXXXXXX XXXXXXX  First Separator Color\r\n"
    "F5   XXXXXXX XXXXXXX  Second Separator Color\r\n"
    "F6   XXXXXXX XXXXXXX  Error Line Color\r\n"
    "F7   XXXXXXX XXXXXXX  Third Separator Color\r\n$";

inline constexpr std::string_view main_title = "\t\t\tChanging Main Display Colors\r\n\n$";
inline constexpr std::string_view main_closing =
    "\nF8   Use Display Color On Entry\r\nF9   Change Second Screen Colors\r\n\nRETURN     "
    "Return to Main Menu\r\n$";
inline constexpr int main_keys = 10;  // F0 to F9

inline constexpr std::string_view second_title = "\t\t\tChanging Second Display Colors\r\n\n$";
inline constexpr std::string_view second_closing =
    "\nF8   Use Main Screen Colors\r\n\nRETURN     Return to Main Menu\r\n$";
inline constexpr int second_keys = 9;  // F0 to F8

inline constexpr std::string_view entry_colors_question =
    "Using Entry Colors, Change This? <Y,N>\r\n$";
inline constexpr std::string_view split_colors_question =
    "Using Same Colors On Split Screen, Change This? <Y,N>\r\n$";

inline constexpr std::string_view foreground_prompt =
    "\r\nEnter A Digit Corresponding To One Of The Following Foreground Colors:\r\n\n$";
inline constexpr std::string_view background_prompt =
    "\r\nEnter A Digit Corresponding To One Of The  Following Background Colors:\r\n\n$";
inline constexpr std::string_view restricted_foregrounds =
    "1:Blue  2:Red  3:Magenta  4:Green  5:Cyan  6:Yellow  7:White\r\n$";
inline constexpr std::string_view full_foregrounds =
    "0:Black  1:Blue  2:Red  3:Magenta  4:Green  5:Cyan  6:Yellow  7:White\r\n$";

// By foreground. A restricted entry offers only the foreground's components; for a foreground
// of one component nothing is asked, so its list is empty.
extern const std::array<std::string_view, 8> restricted_backgrounds;
extern const std::array<std::string_view, 8> full_backgrounds;

}  // namespace qv::colours
