/*
 * Holds the fixed screen texts of the keyboard editors as compile-time views. Each ends in "$",
 * the end mark of DOS strings, and a run of "X" marks a place that is filled in on a copy before
 * the text is shown. The length of a run is the width of its field: eight for a key's name, five
 * for a number, which is room for 65535.
 */
#pragma once

#include <string_view>

namespace qv::keyboard {

inline constexpr std::string_view keyboard_menu =
    "F0    Show Command Keys       F5    Change Command Key      \r\n"
    "F1    Show ESC Command Keys   F6    Change ESC Command Key  \r\n"
    "F2    Show Screen Keys        F7    Change Screen Key       \r\n"
    "F3    Show ESC Screen Keys    F8    Change ESC Screen Key   \r\n"
    "F4    Show User Keys          F9    Change User Key         \r\n"
    "\r\n"
    "F10   Save Or Restore Keys In Disk File  \r\n"
    "\nRETURN  Return To Main Menu\r\n\r\n$";

// --- the key tables
inline constexpr std::string_view table_heading =
    "\r\n\nKey    Number   Key    Number   Key    Number   Key    Number   Key    Number\r\n\n$";
// The only run is the count of entries, which show_table fills in after the last line of cells.
inline constexpr std::string_view keys_found =
    "XXXXX Keys Found\r\n\nPush Any Key To Continue\r\n\n$";

// The eight "X" of the first run take the key's name; the number field is the second run.
inline constexpr std::string_view key_found =
    "\r\n\nXXXXXXXXKey Found, Current Command Number Is XXXXX\r\nPush RETURN To Abort\r\n"
    "Push The MINUS (-) Key Followed By RETURN To Delete This Entry\r\n"
    "Or Enter A New Command Number: $";
inline constexpr std::string_view key_not_found =
    "\r\n\nXXXXXXXXKey Not Found\r\nPush RETURN To Abort \r\nOr Enter New Command Number: \r\n$";
inline constexpr std::string_view key_deleted = "Key Deleted\r\n\n$";
// The format has no empty table: its end byte would be taken for an entry.
inline constexpr std::string_view only_key_kept =
    "\aThe Only Key Of A Table Cannot Be Deleted\r\n\n$";

// --- the user keys
inline constexpr std::string_view user_keys_heading = "Key      Length\r\n$";
inline constexpr std::string_view push_any_key = "Push Any Key To Continue $";
inline constexpr std::string_view user_key_prompt =
    "Push The User Key You Wish To Display Or Modify: $";
inline constexpr std::string_view already_user_key = "XXXXXXXXIs Already A User Key$";
// Continues the line begun by already_user_key, which for that reason ends without a line break.
inline constexpr std::string_view length_is = ", Length Is XXXXX\r\n\nCurrent Setting:\r\n$";
inline constexpr std::string_view length_is_zero = ", Length Is Zero\r\n\n$";
// Offers three choices, F0 to F2, matching the 3 that change_existing passes to read_menu_key.
inline constexpr std::string_view user_key_menu =
    "F0    Delete This User Key\r\nF1    Delete Default Value\r\nF2    Change Default "
    "Value\r\n\nRETURN  Make No Change\r\n\r\n$";
inline constexpr std::string_view not_user_key =
    "XXXXXXXXIs Not Now A User Key\r\n\nPush RETURN To Set It, Push Any Other Key To Abort$";
inline constexpr std::string_view user_key_added = "User Key Added\r\n\n$";
inline constexpr std::string_view too_many_user_keys = "Too Many User Keys To Add New One$";

// --- the files
inline constexpr std::string_view files_menu =
    "F0    Save Command Keys           F6    Restore Command Keys        \r\n"
    "F1    Save ESC Command Keys       F7    Restore ESC Command Keys    \r\n"
    "F2    Save Screen Keys            F8    Restore Screen Keys         \r\n"
    "F3    Save ESC Screen Keys        F9    Restore ESC Screen Keys     \r\n"
    "F4    Save User Keys Settings     F10   Restore User Settings       \r\n"
    "F5    Save User Key List          F11   Restore User Key List       \r\n"
    "\nRETURN  Return To Main Menu\r\n\r\n$";
inline constexpr std::string_view save_failed = "Error Saving Keys\r\n\n$";
inline constexpr std::string_view restore_failed = "Error Restoring Keys\r\n\n$";
inline constexpr std::string_view restore_fatal = "Possibly Fatal Error Restoring Keys\r\n\n$";

}  // namespace qv::keyboard
