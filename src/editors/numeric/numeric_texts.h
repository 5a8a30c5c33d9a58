/*
 * Holds the texts, field tables and file ranges that drive the numeric editor and its text fields.
 * A ParameterPage ties a run of EDAT bytes to a list of names, and a field is found by its page
 * and index alone, so a change to a table moves what is read and written. The character and byte
 * pages take turns in one range, 0x84 to 0xB7, without a gap; the word pages cover 0x10 to 0x37.
 */
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace qv::numeric {

// F0 to F6 match by position the seven handlers that NumericEditor::run passes to the menu, so a
// line added or moved here needs the same change there.
inline constexpr std::string_view numeric_menu =
    "F0    Change Character Parameters\r\nF1    Change Byte Parameters\r\nF2    Change Word "
    "Parameters\r\nF3    Save Byte And Character Parameters On Disk\r\nF4    Restore Byte And "
    "Character Parameters From Disk\r\nF5    Save Word Parameters On Disk\r\nF6    Restore Word "
    "From Disk\r\n\nRETURN  Return To Main Menu\r\n\r\n$";

// Followed on the screen by the field's name line and then by special_help.
inline constexpr std::string_view changing = "\r\nChanging $";
inline constexpr std::string_view special_help =
    "\r\n\nPush ESC Followed By Two Hex Digits To Enter Special Values.\r\nPush ESC Twice To "
    "Enter An ESC\r\n$";
inline constexpr std::string_view enter_value = "\r\n\nEnter New Numeric Value For $";

// The trailers follow the last name line, which already ends in CR LF, so their leading line feed
// leaves an empty line. Which one a page takes depends on what RETURN does there: go on to the
// next page or back to the menu.
inline constexpr std::string_view more_parameters = "\nRETURN     More Parameters\r\n";
inline constexpr std::string_view more_bytes = "\nRETURN     More Bytes To Change\r\n";
inline constexpr std::string_view more_words = "\nRETURN     More Word Parameters\r\n";
inline constexpr std::string_view back_to_menu =
    "\nRETURN     Return To Change Numeric Parameters Menu\r\n";

// Decides how wide a field is (two bytes for a word, one for the others), how it is entered and
// how it is shown.
enum class FieldKind : std::uint8_t { character, byte, word };

// One page: its fields lie back to back in EDAT from `first`, one line each, in key order.
struct ParameterPage {
  FieldKind kind;
  // The offset of field 0; field k lies at first + k, or at first + 2 * k on a word page.
  std::uint16_t first;
  // The index of a name is both its F key and its place in EDAT, so inserting or dropping one
  // shifts all the fields after it. The span only views its array, which must live as long as the
  // page.
  std::span<const std::string_view> names;
  std::string_view trailer;
};

inline constexpr std::array<std::string_view, 10> c1_names = {"Superscript Display Character",
                                                              "Subscript Display Character",
                                                              "Underline Display Character",
                                                              "Boldface Display Character",
                                                              "Strikeout Display Character",
                                                              "Backspace Display Character",
                                                              "Printer Wait Character 1",
                                                              "Printer Wait Character 2",
                                                              "Variable Character",
                                                              "Mark Line Character"};
inline constexpr std::array<std::string_view, 6> c2_names = {
    "Header Page Character", "Header Filename Character",     "Header Time Character",
    "Header Date Character", "Printer Dot Command Character", "End Of Paragraph Character"};
inline constexpr std::array<std::string_view, 9> c3_names = {
    "Immediate Character",         "Display Special Character 1", "Display Special Character 2",
    "Display Special Character 3", "Display Special Character 4", "Display Special Character 5",
    "Display Special Character 6", "Command Repeat Character",    "Command Copy Character"};
inline constexpr std::array<std::string_view, 11> b1_names = {
    "Print Horizontal Pitch",          "Print Vertical Pitch",
    "Print Multiple Factor",           "Hidden File Mask",
    "Printer Pad Character",           "Macro Error Display Value",
    "Macro Error Exit Value",          "Smallest Error Severity Displayed",
    "Directory Attribute Mask",        "Hidden Directory Attribute Mask",
    "Directory Attribute Display Mask"};
inline constexpr std::array<std::string_view, 8> b2_names = {
    "Status Cursor Position", "Status Filename Position", "Status Line Number Position",
    "Status Size Position",   "Status Time Position",     "Status INPUT Position",
    "Status SET position",    "Status IC position"};
inline constexpr std::array<std::string_view, 8> b3_names = {
    "Display Underline Font",       "Display Strikeout Font",       "Super Enhance Special Font 1",
    "Super Enhance Special Font 2", "Super Enhance Special Font 3", "Super Enhance Special Font 4",
    "Super Enhance Special Font 5", "Super Enhance Special Font 6"};
// "Reserved" has to keep its entry: it holds the word at 0x10, and without it "Left Margin" would
// move from 0x12 to 0x10.
inline constexpr std::array<std::string_view, 9> w1_names = {"Reserved",
                                                             "Left Margin",
                                                             "Right Margin",
                                                             "Indent Value",
                                                             "Autosave Default Value",
                                                             "Slow Value",
                                                             "Pause Value",
                                                             "Zone Width",
                                                             "Macro Error Display Value"};
inline constexpr std::array<std::string_view, 11> w2_names = {"Print Ready Wait Value",
                                                              "Pad Enter Special Value",
                                                              "Pad Backspace Value",
                                                              "Pad Carriage Return Value",
                                                              "Printer Indent Value",
                                                              "Alteration Count",
                                                              "Clock Rate",
                                                              "Time Started",
                                                              "Time Ended",
                                                              "Wait Millisecond Parameter",
                                                              "Extra Reserved Buffer Space"};

// RETURN steps through the pages in this order, so the last one carries back_to_menu.
inline constexpr std::array<ParameterPage, 3> character_pages = {{
    {FieldKind::character, 0x84, c1_names, more_parameters},
    {FieldKind::character, 0x8E, c2_names, more_parameters},
    {FieldKind::character, 0x9F, c3_names, back_to_menu},
}};
// These pages lie between the character pages: 11 names from 0x94 end at 0x9E, right before
// c3_names at 0x9F, so b1_names cannot grow without overlapping it.
inline constexpr std::array<ParameterPage, 3> byte_pages = {{
    {FieldKind::byte, 0x94, b1_names, more_bytes},
    {FieldKind::byte, 0xA8, b2_names, more_bytes},
    {FieldKind::byte, 0xB0, b3_names, back_to_menu},
}};
inline constexpr std::array<ParameterPage, 2> word_pages = {{
    {FieldKind::word, 0x10, w1_names, more_words},
    {FieldKind::word, 0x22, w2_names, back_to_menu},
}};

// The two files: the main colours, every character and byte parameter and the bytes up to
// 0xC6; and the words of page 1, the first word of page 2 and the low byte of the second.
inline constexpr std::uint16_t byte_file_offset = 0x7C;
// 0x7C + 75 is 0xC7, the first byte outside the file; the last byte page ends well before it, at
// 0xB7.
inline constexpr std::uint16_t byte_file_length = 75;
inline constexpr std::uint16_t word_file_offset = 0x10;
// The nine words of page 1 take 18 bytes, 0x10 to 0x21, and the other three end at 0x24.
inline constexpr std::uint16_t word_file_length = 21;

// Save and restore share one offset and length, so a file is read back to the place it was written
// from.
struct ParameterFile {
  std::uint16_t offset;
  std::uint16_t length;
  // Eight characters of name and three of extension, padded with blanks and without a dot: "QVBYTE
  // SAV" stands for QVBYTE.SAV.
  std::string_view default_name;
  std::string_view save_prompt;
  std::string_view restore_prompt;
  std::string_view save_failed;
  std::string_view restore_failed;
};

inline constexpr ParameterFile byte_file = {
    byte_file_offset,
    byte_file_length,
    "QVBYTE  SAV",
    "\r\n\nEnter File Name For Saving Bytes And Characters: $",
    "\r\n\nEnter File Name For Restoring Bytes And Characters: $",
    "Error Saving Byte And Character Parameters\r\n\n$",
    "Error Restoring Byte And Character Parameters\r\n\n$"};
inline constexpr ParameterFile word_file = {
    word_file_offset,
    word_file_length,
    "QVWORD  SAV",
    "\r\n\nEnter File Name For Saving Word Parameters: $",
    "\r\n\nEnter File Name For Restoring Word Parameters: $",
    "Error Saving Word Parameters\r\n\n$",
    "Error Restoring Word Parameters\r\n\n$"};

}  // namespace qv::numeric
