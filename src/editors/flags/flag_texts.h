#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qv::flags {

// One page of flags: a line per flag in key order, then the trailer. A flag line is the key
// label in 5 columns, the state "XXX" (filled in before each showing), three blanks and the name.
struct FlagPage {
  std::string_view text;
  std::uint8_t count = 0;  // flag lines, and the function keys F0 up that the page takes
};

// Where the state stands in every flag line of every page.
inline constexpr std::size_t state_column = 5;
inline constexpr std::string_view state_on = "On ";
inline constexpr std::string_view state_off = "Off";

extern const std::array<FlagPage, 5> flag_pages;

inline constexpr std::string_view flag_menu_text =
    "F0    Change Flags\r\nF1    Save Flags In Disk File\r\nF2    Restore Flags From Disk "
    "File\r\n\nRETURN  Return To Main Menu\r\n\r\n$";
inline constexpr std::string_view save_prompt = "\r\n\nEnter File Name For Saving Flags: $";
inline constexpr std::string_view restore_prompt = "\r\n\nEnter File Name For Restoring Flags: $";
inline constexpr std::string_view save_failed = "Error Saving Flags\r\n\n$";
inline constexpr std::string_view restore_failed = "Error Restoring Flags\r\n\n$";
inline constexpr std::string_view default_file_name = "QVFLAGS SAV";

}  // namespace qv::flags
