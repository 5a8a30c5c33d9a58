/*
 * Holds the wording of the status screens and the names of their files. Each screen text ends in
 * '$', which is not part of the wording, and XXXXX marks the place of a number; the file names
 * have neither. Some texts repeat limits or an order that the table code defines, and one is also
 * used to build the configuration text, so a change here can reach beyond the screen.
 */
#pragma once

#include <string_view>

namespace qv::status {

// In "\r\n\n" one CR is enough for both LFs, as the second only moves down from the left edge and
// leaves a blank line.
inline constexpr std::string_view menu_text =
    "F0    Show Status Command Overlays\r\nF1    Show A Status Command\r\nF2    Change A Status "
    "Command\r\nF3    Save Individual Status Command In Disk File\r\nF4    Restore Individual "
    "Status Command From Disk File\r\nF5    Save All Status Commands In Disk File\r\nF6    "
    "Restore All Status Commands From Disk File\r\n\nRETURN  Return To Main Menu\r\n\r\n$";

// The range is plain text here and in the next prompt; it has to follow highest_number.
inline constexpr std::string_view number_prompt = "Enter A Status Command Number (0-100): $";
inline constexpr std::string_view file_number_prompt =
    "\r\n\nEnter A Status Command Number (0-100): $";
inline constexpr std::string_view does_not_exist =
    "Status Command Number XXXXX Does Not Exist\r\n\n$";
inline constexpr std::string_view push_any_key = "Push Any Key To Continue $";
inline constexpr std::string_view overlay_number_end = ": \r\n$";

// The first place is for the command's number, the second for its count of entries.
inline constexpr std::string_view has_entries =
    "Status Command Number XXXXX Has XXXXX Entries\r\n\n$";
// heading_word in status_fields.cpp cuts its words out of this line at runs of two blanks.
// Rewording a column changes the text of each entry and makes text written before unreadable;
// narrowing a gap to one blank joins two words.
inline constexpr std::string_view heading = "Type            Position  Variable Number\r\n\n$";
// The extra first column moves the others along by one, so this line cannot stand in for heading
// there.
inline constexpr std::string_view key_heading =
    "Key  Type            Position  Variable Number\r\n\n$";

inline constexpr std::string_view does_not_yet_exist =
    "\r\nStatus Command Number XXXXX Does Not Yet Exist\r\n\nDo You Wish To Create One? (Y,N): $";
inline constexpr std::string_view change_overlay_question =
    "\r\nDo You Wish To Change To The Overlay? <Y,N>: $";
inline constexpr std::string_view has_no_entries =
    "\r\nStatus Command Number XXXXX Has No Entries\r\n\n$";
inline constexpr std::string_view choose_entry =
    "\r\nPush One Of The Above Function Keys To Change Or Delete An Entry Above.\r\nPush RETURN "
    "To Leave These As They Are Or To Add A New Entry.\r\n$";
inline constexpr std::string_view entry_selected = "\r\nEntry Number XXXXX Selected\r\n$";
inline constexpr std::string_view delete_question =
    "\r\nDo You Wish To Delete This Entry? (Y,N): $";
inline constexpr std::string_view changing_entry = "\r\nChanging Entry Number XXXXX $";
inline constexpr std::string_view add_question = "\r\nDo You Wish To Add A New Entry? <Y,N>: $";
inline constexpr std::string_view adding_entry = "\r\nAdding New Entry\r\n$";

// The keys follow the order of the type table, each one below its code: Word is F3 and code 4.
inline constexpr std::string_view type_menu =
    "\r\nPush A Function Key Corresponding To The Status Type:\r\n\nF0  Flag            F1  Flag "
    "Comp       F2  Byte            F3  Word            \r\nF4  Read Byte       F5  Read Flag   "
    "    F6  Read Flag Comp  F7  Read Word       \r\nF8  Byte Char       \r\n$";
// The limits repeat lowest_position and highest_position and must change with them.
inline constexpr std::string_view position_prompt = "\r\nEnter Position (1-95): $";
inline constexpr std::string_view variable_prompt = "\r\nEnter Variable Offset: $";

inline constexpr std::string_view save_one_prompt =
    "\r\n\nEnter File Name For Saving The Status Command: $";
inline constexpr std::string_view restore_one_prompt =
    "\r\n\nEnter File Name For Reading The Status Command: $";
inline constexpr std::string_view new_created = "\r\n\nNew Status Command Created\r\n$";
inline constexpr std::string_view save_all_prompt =
    "\r\n\nEnter File Name For Saving Status Commands: $";
inline constexpr std::string_view restore_all_prompt =
    "\r\n\nEnter File Name To Load Status Commands: $";
inline constexpr std::string_view save_failed = "Error Saving Status Command Buffer\r\n\n$";
inline constexpr std::string_view restore_failed = "Error Restoring Status Command Buffer\r\n\n$";
inline constexpr std::string_view restore_fatal =
    "Possibly Fatal Error Restoring Status Command Buffer\r\n\n$";

// F3 and F4 write the number into this name's extension; F5 and F6 use the other.
inline constexpr std::string_view one_file_name = "QVSTATUS   ";
// Eleven characters, like the name above: eight for the name and three for the extension, with no
// dot between.
inline constexpr std::string_view all_file_name = "QVSTATUSSAV";

// The overlay editor.
inline constexpr std::string_view editor_title =
    "Editing Status Command Overlay Number XXXXX\r\n\r\nUse The LEFT ARROW, RIGHT ARROW, HOME, "
    "and SHIFT-HOME Keys To Move The Cursor.\r\nICHR Inserts A Blank At The Cursor.\r\nDELETE "
    "Deletes The Character Before The Cursor.\r\nPush RETURN When You Are Finished.\r\n$";
// The position comes first and the length second, so the two places must be filled in that order.
inline constexpr std::string_view status_line = "Position: XXXXX, Length: XXXXX$";

}  // namespace qv::status
