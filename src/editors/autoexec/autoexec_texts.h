#pragma once

#include <string_view>

namespace qv::autoexec {

// The menus, by whether the macro is there and whether the external one is inhibited.
inline constexpr std::string_view menu_absent_searching =
    "F0     Use Internal Autoexec\r\nF1     Inhibit External Autoexec\r\n\nRETURN\tReturn To "
    "Main Menu\r\n$";
inline constexpr std::string_view menu_absent_inhibited =
    "F0     Use Internal Autoexec\r\nF1     Search For External Autoexec\r\n\nRETURN\tReturn To "
    "Main Menu\r\n$";
inline constexpr std::string_view menu_present_searching =
    "F0     Do Not Use Internal Autoexec\r\nF1     Change Internal Autoexec\r\nF2     Inhibit "
    "External Autoexec\r\n\nRETURN\tReturn To Main Menu\r\n$";
inline constexpr std::string_view menu_present_inhibited =
    "F0     Do Not Use Internal Autoexec\r\nF1     Change Internal Autoexec\r\nF2     Search For "
    "External Autoexec\r\n\nRETURN\tReturn To Main Menu\r\n$";

inline constexpr std::string_view file_prompt = "\r\nEnter File Name of Autoexec Macro: $";
inline constexpr std::string_view read_failed = "Error Reading Autoexec File\r\n\n$";
// Written plainly, not on the error line, before the main menu comes back below it.

}  // namespace qv::autoexec
