/*
 * Holds the fixed texts of the font editors: menus, prompts, questions, reports and messages. Runs
 * of X mark places for numbers, which with_numbers fills in, as the disk menu does for a missing
 * buffer. Many texts also steer the screen with VT52 style sequences: ESC Y sets the cursor by a
 * row and a column character, each 32 above its value, ESC J erases to the end of the screen and
 * ESC K to the end of the line. The character after the row is thus a column, even when it looks
 * like a plain blank.
 */
#pragma once

#include <string_view>

// The font editors' own texts. ESC is written as its own piece wherever a letter that is also a
// hexadecimal digit follows it.
namespace qv::fonts {

// --- the font menu and its displays
inline constexpr std::string_view font_menu =
    "F0   Show Standard Font Table         F5   Show Auxiliary Font Table        \r\n"
    "F1   Change Individual Standard Font  F6   Change Individual Auxiliary Font \r\n"
    "F2   Change Standard Font From File   F7   Change Auxiliary Font From File  \r\n"
    "F3   Show Large Font Characters       F8   Change A Large Font              \r\n"
    "F4   Change A Special Font            F9   Change Small Font Table          \r\n"
    "F10  Change Font Attribute Table      F11  Save Or Restore Font Tables On Disk\r\n"
    "\nRETURN  Return To Main Menu\r\n";
inline constexpr std::string_view push_any_key = "\r\n\nPush Any Key To Continue ";
// The upper limit is a field to be filled in, unlike file_buffer_prompt, which has 16 written out.
inline constexpr std::string_view buffer_prompt = "\r\n\nEnter Font Buffer Number (1-XXXXX): ";
inline constexpr std::string_view invalid_value = "Invalid Value\r\n";
// The number of fonts stands first and the number of the buffer second, so the values must be
// given in that order.
inline constexpr std::string_view buffer_count_report =
    "XXXXX Replacement Fonts Found In Font Buffer Number XXXXX\r\n\n";
inline constexpr std::string_view large_count_report = "XXXXX Large Fonts Found\r\n";

// --- the replacement editors
inline constexpr std::string_view code_prompt =
    "Enter The Key Corresponding To The Character You Wish To Change: ";
// ESC opens a hexadecimal entry, so ESC, 4, 1 stands for code 65. That is also why a real ESC has
// to be typed twice.
inline constexpr std::string_view code_help =
    "\r\n\nPush ESC Followed By Two Hex Digits To Enter Special Values.\r\n"
    "Push ESC Twice To Enter An ESC\r\n";
// The row character '-' is 45, so the heading starts in row 45 - 32 = 13, counted from 0. The
// first blank after it is column 0, and only the five that follow are printed.
inline constexpr std::string_view standard_heading =
    "\x1bY-      Hex Font       RAM Font      Replacement     New Font\r\n\n";
// The second line starts with five printed blanks, so its first columns line up with those of
// standard_heading.
inline constexpr std::string_view auxiliary_heading =
    "\x1bY-                                    Standard         Buffer  \r\n"
    "     Hex Font       RAM Font      Replacement    Replacement      New Font\r\n\n";
// The row character '0' gives row 16, and the two line feeds put the first line of text in row 18.
inline constexpr std::string_view edit_instructions =
    "\x1bY0 \r\n\nUse the ARROW keys to move the cursor within the box.\r\n"
    "Push RETURN when done editing the font.\r\n"
    "Push any other key to change the pixel at the cursor position.\r\n";
// Starts from row 16 as well, but one line feed puts the question in row 17. The closing ESC J
// erases what is left behind and below it, such as older instructions.
inline constexpr std::string_view delete_question =
    "\x1bY0 \r\nThis Is A Replacement Font, Do You Wish To Delete It? <Y,N> \x1bJ";
// Goes back to the start of the line and erases it, so the question disappears while the lines
// above and below stay.
inline constexpr std::string_view question_declined = "\r\x1bK";
// The row character '7' gives row 23, the last of a 24 line screen. This text has no line feed at
// its end, which would scroll the screen there.
inline constexpr std::string_view change_question =
    "\x1bY7 Do You Wish To Change Replacement Font? <Y,N> \x1bJ";
inline constexpr std::string_view add_question =
    "\x1bY7 Do You Wish To Add This To The Replacement Fonts? <Y,N> \x1bJ";
inline constexpr std::string_view font_deleted = "Replacement Font Deleted\r\n\n";
inline constexpr std::string_view font_changed = "Replacement Font Changed\r\n\n";
inline constexpr std::string_view font_added = "Replacement Font Added\r\n\n";
// Also ends with a blank line, like the three results above it.
inline constexpr std::string_view change_aborted = "Change Aborted\r\n\n";
// Code 0 would end the replacement and large-font lists.
inline constexpr std::string_view code_zero_refused =
    "\aCharacter 00 Cannot Have A Replacement Font\r\n";
inline constexpr std::string_view large_code_zero_refused =
    "\aCharacter 00 Cannot Have A Large Font\r\n";
// A buffer's count is one byte.
inline constexpr std::string_view buffer_full =
    "\aFont Buffer Is Full, It Holds At Most 255 Fonts\r\n";

// --- the large-font editor
inline constexpr std::string_view large_code_prompt =
    "Enter Character of Large Font You Wish To Change\r\n";
inline constexpr std::string_view large_delete_question =
    "\r\nThis Is Already A Large Font, Do You Wish To Delete It? <Y,N> \x1bJ";
// The first line has no tabs, so it starts wherever the cursor stands. The others indent by four
// or five tabs, columns 32 and 40 with stops at every eighth column.
inline constexpr std::string_view large_instructions =
    "Use the ARROW keys to move the cursor\r\n"
    "\t\t\t\t\twithin the box.\r\n"
    "\t\t\t\tPush RETURN when done editing the font.\r\n"
    "\t\t\t\tPush any other key to change the pixel\r\n"
    "\t\t\t\t\tat the cursor position.\r\n";
inline constexpr std::string_view large_font_deleted = "Large Font Deleted\r\n\n";

// --- the small and special fonts
inline constexpr std::string_view special_menu_first =
    "F0   BLANK Display Font\r\n"
    "F1   BLANK No Display Font\r\n"
    "F2   New Line Display Font\r\n"
    "F3   New Line No Display Font\r\n"
    "F4   TAB BLANK Display Font\r\n"
    "F5   TAB BLANK No DIsplay Font\r\n"
    "F6   TAB Display Font\r\n"
    "F7   TAB No Display Font\r\n"
    "\nRETURN  More\r\n";
// The second page starts again at F0, so a key means a different font on each page. RETURN on the
// first page leads here.
inline constexpr std::string_view special_menu_second =
    "F0   Separator Tab Stop Font\r\n"
    "F1   First Separator Font\r\n"
    "F2   Second Separator Font\r\n"
    "F3   Third Separator Font\r\n"
    "F4   End Of File Font\r\n"
    "F5   Separator Left Margin Font\r\n"
    "F6   Separator Right Margin Font\r\n"
    "\nRETURN  Return To Font Menu\r\n";
// Both numbers must match the key lines of their menus, and together they must give
// special_font_count: 8 + 7 = 15.
inline constexpr int special_first_keys = 8;
inline constexpr int special_second_keys = 7;
inline constexpr std::string_view changing = "Changing ";
inline constexpr std::string_view special_question =
    "\x1bY7 Do You Wish To Make This Change? <Y,N> \x1bJ";
// Asks once for the whole table of digits, where special_question asks about a single change.
inline constexpr std::string_view small_question =
    "\x1bY7 Do You Wish To Make These Changes To The Small Font Table? <Y,N> \x1bJ";
inline constexpr std::string_view small_replaced = "Small Fonts Replaced\r\n\n";

// --- the attribute table
inline constexpr std::string_view grid_heading =
    "    0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15    ";
// The row character '#' is 35 and gives row 3. The blank behind it is column 0, so the text itself
// begins with F0.
inline constexpr std::string_view attribute_menu =
    "\x1bY# F0   Select None        \r\n"
    "F1   Select All         \r\n"
    "F2   Select Attribute   \r\n"
    "F3   Deselect Attribute \r\n"
    "F4   Select An Entry    \r\n"
    "F5   Deselect Entry     \r\n"
    "F6   Change Selected    \r\n"
    "\r\nRETURN Return To\r\n"
    "       Font Menu\r\n";
// Counts the keys F0 to F6 of the menu above and has to change with it.
inline constexpr int attribute_keys = 7;
// The eight places match the eight attribute numbers that attribute_prompt offers.
inline constexpr std::string_view mask_report = "Attribute Mask: XXXXXXXX\r\n";
inline constexpr std::string_view attribute_prompt = "Enter Attribute Number\r\n (1-8): ";
// The range is written out and must agree with attribute_entries, 256 entries numbered from 0.
inline constexpr std::string_view entry_prompt = "Enter Entry Number\r\n (0-255): ";
inline constexpr std::string_view font_number_prompt = "Enter Font Number\r\n (0-XXXXX): ";

// --- ALTCHAR import
inline constexpr std::string_view altchar_prompt = "Enter Name Of ALTCHAR File For Changes: ";
inline constexpr std::string_view import_buffer_prompt = "Enter Font Buffer Number (1-XXXXX): ";
inline constexpr std::string_view import_invalid_value = "Invalid Value\r\n\n";
inline constexpr std::string_view cannot_open = "\r\n\aCannot Open File\r\n";
inline constexpr std::string_view altchar_error = "\r\nError In Altchar File\r\n";
inline constexpr std::string_view map_skipped = "\r\nXXXXX Keyboard Map Characters Skipped\r\n\n";
// The first field is for fonts that took the place of an existing record, the second for fonts
// that were added.
inline constexpr std::string_view import_report =
    "\r\nXXXXX Fonts Replaced, XXXXX Fonts Were New\r\n\n";
inline constexpr std::string_view new_buffer_added = "\r\n\nNew Font Buffer Added\r\n\n";
inline constexpr std::string_view push_any_key_plain = "Push Any Key To Continue ";
// The import stops at a full buffer and keeps what it merged.
inline constexpr std::string_view import_buffer_full =
    "\r\n\aFont Buffer Is Full, It Holds At Most 255 Fonts\r\n";
// Eleven characters in file control block form: the name padded with a blank to eight, then the
// three of the extension, without a dot.
inline constexpr std::string_view default_altchar_name = "ALTCHAR CHR";

// --- save and restore
inline constexpr std::string_view files_menu =
    "F0    Save Font Replacements        F6    Restore Font Replacements     \r\n"
    "F1    Save Auxiliary Font Table     F7    Restore Auxiliary Font Table  \r\n"
    "F2    Save Special Fonts            F8    Restore Special Fonts         \r\n"
    "F3    Save Small Fonts              F9    Restore Small Fonts           \r\n"
    "F4    Save Large Fonts              F10   Restore Large Fonts           \r\n"
    "F5    Save Font Attribute Table     F11   Restore Font Attribute Table  \r\n"
    "\nRETURN  Return To Main Menu\r\n\r\n";
// The range is written out here, so it has to be kept in step with highest_buffer.
inline constexpr std::string_view file_buffer_prompt = "\r\n\nEnter A Font Buffer Number (1-16): ";
// Begins with the bell, unlike the other two texts for an invalid value.
inline constexpr std::string_view file_invalid_value = "\aInvalid Value\r\n\n";
inline constexpr std::string_view buffer_missing = "Font Table Number XXXXX Does Not Exist\r\n\n";
inline constexpr std::string_view creating_buffer = "\r\n\nCreating New Font Buffer\r\n\n";

}  // namespace qv::fonts
