/*
 * Holds the wording of the commands editor's menus, prompts and messages, and the measures for its
 * names and listing cells. The texts put on the screen close with '$', which is not part of the
 * wording. Some are tied to code elsewhere by key order, by a field to fill in or by their control
 * characters, so a change of wording can need a change there.
 */
#pragma once

#include <cstddef>
#include <string_view>

namespace qv::commands {

// F0 to F4 must stay in the order of the handlers in CommandsEditor::run.
inline constexpr std::string_view menu_text =
    "F0    Show Commands Alphabetically\r\nF1    Show Commands Numerically\r\nF2    Change A "
    "Command\r\nF3    Save Commands In Disk File\r\nF4    Restore Commands From Disk "
    "File\r\n\nRETURN  Return To Main Menu\r\n\r\n$";
// The keys stand in the order of ChangeKey, whose values 0 to 4 are taken from the key pressed.
inline constexpr std::string_view change_menu_text =
    "F0    Replace Command Name Only\r\nF1    Replace Command Number Only\r\nF2    Replace "
    "Command Name And Number\r\nF3    Delete This Command\r\nF4    Add New Command Name And "
    "Number\r\n\nRETURN  Return To Main Menu\r\n\r\n$";

inline constexpr std::string_view letter_prompt =
    "Enter First Letter Of Commands You Wish To Display: $";
// The letter goes between the two halves.
inline constexpr std::string_view letter_heading_before = "Commands Beginning With Letter $";
inline constexpr std::string_view letter_heading_after = " Are: \r\n$";
inline constexpr std::string_view push_any_key = "\r\n\nPush Any Key To Continue $";
inline constexpr std::string_view start_number_prompt = "Enter Starting Command Number: $";

inline constexpr std::string_view find_prompt = "Enter Name Of Command You Wish To Change:\r\n$";
inline constexpr std::string_view new_command = "\r\nNew Command, Entered$";
// The found name goes between the double quotes.
inline constexpr std::string_view matches = "\r\nCommand Matches \"$";
inline constexpr std::string_view matches_close = "\"$";
// The X run is the field the number is written into; five places hold the largest, 65535.
inline constexpr std::string_view which_has_number = "\r\nWhich Has Command Number XXXXX\r\n$";

inline constexpr std::string_view new_name_prompt = "\r\nEnter New Command Name:\r\n$";
inline constexpr std::string_view new_number_prompt = "\r\nEnter New Command Number: $";
// The refusals of the text form reuse the words of this message and the next: they skip the
// leading control characters and stop at the first '\r', so both must surround the wording.
inline constexpr std::string_view lower_case_refused =
    "\a\r\n\nCommand May Not Begin With A Lower Case Letter\r\n\n$";
inline constexpr std::string_view digit_refused =
    "\a\r\n\nCommand May Not Begin With A Digit\r\n\n$";

inline constexpr std::string_view save_prompt = "\r\n\nEnter File Name For Saving Commands: $";
inline constexpr std::string_view restore_prompt =
    "\r\n\nEnter File Name For Restoring Commands: $";
inline constexpr std::string_view save_failed = "Error Saving Commands\r\n\n$";
inline constexpr std::string_view restore_failed = "Error Restoring Commands\r\n\n$";
inline constexpr std::string_view restore_fatal = "Possibly Fatal Error Restoring Commands\r\n\n$";
// A file name in FCB form: eight places padded with blanks, then three for the extension, with no
// dot and no '$'.
inline constexpr std::string_view default_file_name = "QVCOM   SAV";

// Names are typed and shown up to this many characters.
inline constexpr std::size_t name_capacity = 30;
// A listing cell: the number in 5, a blank, the name in 19, a blank; three cells to a line.
inline constexpr std::size_t cell_width = 26;
// Five digits and a blank fill columns 0 to 5; the name takes 6 to 24, leaving column 25 blank.
inline constexpr std::size_t cell_name_column = 6;
inline constexpr std::size_t cell_name_width = 19;
inline constexpr std::size_t cells_per_line = 3;
// Fifteen full lines of three cells.
inline constexpr std::size_t numeric_listing_cells = 45;

}  // namespace qv::commands
