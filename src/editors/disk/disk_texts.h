#pragma once

#include <string_view>

namespace qv::disk {

inline constexpr std::string_view menu_text =
    "F0     Change Default File Name\r\nF1     Change Valid Disk Drives\r\nF2     Change HELP "
    "Default Path\r\nF3     Change MACRO Default Path\r\n\nRETURN\tReturn To Main Menu\r\n$";

// The twelve characters from the first "X" take the name's display form.
inline constexpr std::string_view current_name_template =
    "Current Default File Name Is \"XXXXXXXX.XXX\"\r\nEnter New File Name or Push RETURN To "
    "Abort\r\n$";
inline constexpr std::string_view no_name_text =
    "Currently There Is No Default File Name\r\nEnter A File Name or Push RETURN To Abort\r\n$";

inline constexpr std::string_view drives_heading =
    "The Drives Listed Below Are Now Valid, Enter The Drives You Wish To Change.\r\n$";
// Behind the last letter's ",": back over it, erase what an older, longer list left, close.
inline constexpr std::string_view drive_list_end =
    "\x1b"
    "D\x1b"
    "K:$";

inline constexpr std::string_view help_path_heading = "Current HELP Path Appears Below\r\n$";
inline constexpr std::string_view macro_path_heading = "Current Macro Path Appears Below\r\n$";
inline constexpr std::string_view change_path_question =
    "\r\n\nDo You Wish To Change This Path Name? (Y,N) $";
inline constexpr std::string_view new_path_prompt =
    "\r\n\nEnter New Path Name Of At Most 64 Characters\r\n$";

}  // namespace qv::disk
