/*
 * Holds the fixed wording of the printer editor's menus, prompts, listings and save-file
 * dialogues, together with the default file names. The views are constants, so a template is
 * copied into a string before its XXXXX fields are overwritten; fields are picked by their
 * position, counted from 0, which makes their order in the text part of the contract. Menu lines
 * have to stay in step with the code that turns a key into an action, and arrays are indexed by
 * sequence number or by Model. Sequence names and file names are building blocks for other text
 * and carry no "$".
 */
#pragma once

#include <array>
#include <string_view>

#include "console/save_files.h"
#include "editors/printer/printer_layout.h"

// The printer editor's screens. Every text closes with "$"; "XXXXX" fields are filled in
// before a text is written.
namespace qv::printer {

// The labels run from F0 to F7 without a gap, so code that picks an action by key number needs
// eight actions in this order.
inline constexpr std::string_view printer_menu_text =
    "F0    Change Standard Print Sequence\r\nF1    Display Standard Print Sequences\r\nF2    "
    "Change User Print Sequence\r\nF3    Display User Print Sequences\r\nF4    Change Printer "
    "Map Character\r\nF5    Display Printer Map Characters\r\nF6    Set Printer To Supported "
    "Type\r\nF7    Save Or Restore Printer Parameters\r\n\nRETURN  Return To Main Menu\r\n\r\n$";

// The leading "\a" sounds the bell. StandardSequences shows this text for a number out of range,
// for a key outside the menu and for a sequence the table lacks, so its wording has to suit all
// three.
inline constexpr std::string_view invalid_value = "\aInvalid Value\r\n\n$";
// The line break in front sets the prompt below whatever was written last, and the blank at the
// end keeps the cursor on the same line while a key is awaited.
inline constexpr std::string_view push_any_key = "\r\nPush Any Key To Continue $";

// --- standard sequences

// The names the number list shows, in sequence order.
inline constexpr std::array<std::string_view, standard_sequence_count> standard_sequence_names = {
    "Start Superscript", "End Superscript", "Start Subscript",   "End Superscript",
    "Backspace",         "Underline",       "Strikeout",         "6 Lines Per Inch",
    "8 Lines Per Inch",  "10 Pitch",        "12 Pitch",          "Microspace",
    "Vertical",          "Horizontal",      "Return to Default", "Start Underline",
    "Stop Underline",    "Start Special 1", "End Special 1",     "Start Special 2",
    "End Special 2",     "Start Special 3", "End Special 3",     "Start Special 4",
    "End Special 4",     "Start Special 5", "End Special 5",     "Start Special 6",
    "End Special 6",
};
// make_number_list cuts exactly one character off the end before it adds the names, so the "$"
// must stay the last character here; left in, it would end the joined text after the heading.
inline constexpr std::string_view sequence_list_heading =
    "The Standard Print Sequences Are:\r\n\n$";
// Goes behind the last name in the joined number list, where its "$" is the only one and so closes
// the whole text.
inline constexpr std::string_view sequence_number_prompt =
    "\nEnter The Number Of The Sequence To Examine Or Modify: $";

// The model lines do not follow the Model order: Dumb stands at F5, though its Model value is 0.
// Keys F2 to F12 are therefore looked up in action_models, where F5 gives entry 3, Model::dumb.
// Moving a line here means moving the entry there, and adding one also means raising action_count.
// The single field takes the sequence number.
inline constexpr std::string_view action_menu_template =
    "Push One Of The Following Keys For Action On Standard Sequence Number XXXXX\r\nF0    Show "
    "Default Sequence\r\nF1    Change Default Sequence\r\nF2    Show SPINWRITER Sequence\r\nF3 "
    "   Show DIABLO Sequence\r\nF4    Show EPSON Sequence\r\nF5    Show Dumb Sequence\r\nF6    "
    "Show PROWRITER Sequence\r\nF7    Show MPI Sequence\r\nF8    Show OKIDATA 82 and 83 "
    "Sequence\r\nF9    Show OKIDATA 92 and 93 Sequence\r\nF10   Show GEMINI Sequence\r\nF11   "
    "Show MANNESMANN Sequence\r\nF12   Show H25 Sequence\r\n\nRETURN  Return To Printer "
    "Menu\r\n$";

// Heads both the view of one active sequence and the listing of the whole active table; it has no
// place in model_titles because the active table belongs to no Model value.
inline constexpr std::string_view default_title = "Showing Standard Default Sequence\r\n\n$";
// By model, in the order of the model tables.
inline constexpr std::array<std::string_view, model_count> model_titles = {
    "Showing Standard Dumb Printer Sequence\r\n\n$",
    "Showing Standard Spinwriter Sequence\r\n\n$",
    "Showing Standard Diablo Sequence\r\n\n$",
    "Showing Standard Epson Sequence\r\n\n$",
    "Showing Standard PROWRITER Printer Sequence\r\n\n$",
    "Showing Standard MPI Printer Sequence\r\n\n$",
    "Showing Standard OKIDATA 82 and 83 Printer Sequence\r\n\n$",
    "Showing Standard OKIDATA 92 and 93 Printer Sequence\r\n\n$",
    "Showing Standard GEMINI Printer Sequence\r\n\n$",
    "Showing Standard MANNESMANN Printer Sequence\r\n\n$",
    "Showing Standard H25 Printer Sequence\r\n\n$",
};
// Field 0 is the sequence number and field 1 its length. The bytes themselves are put at the fixed
// row shown_row, so a line added here or in a title needs that constant moved too.
inline constexpr std::string_view shown_sequence_template =
    "Number: XXXXX\r\nLength: XXXXX\r\nSequence:\r\n$";
// Written below the current sequence, between its display and the start of the editor, whose help
// text begins at the fixed row editor_help_row.
inline constexpr std::string_view replace_prompt = "Enter New String To Replace This One\r\n$";

// F0 is the active table and the models follow in Model order, each one key above its value: F3
// reaches DIABLO, whose value is 2. display_menu builds its handlers in that same order, so a line
// moved here would list the wrong table.
inline constexpr std::string_view display_menu_text =
    "F0    Display Default Standard Sequences\r\nF1    Display Dumb Standard Sequences\r\nF2    "
    "Display SPINWRITER Standard Sequences\r\nF3    Display DIABLO Standard Sequences\r\nF4    "
    "Display EPSON Standard Sequences\r\nF5    Display PROWRITER Standard Sequences\r\nF6    "
    "Display MPI Standard Sequences\r\nF7    Display OKIDATA 82 adn 83 Standard "
    "Sequences\r\nF8    Display OKIDATA 92 and 93 Standard Sequences\r\nF9    Display GEMINI "
    "Standard Sequences\r\nF10   Display MANNESMANN Standard Sequences\r\nF11   Display H25 "
    "Standard Sequences\r\n\nRETURN  Return To Printer Menu\r\n\r\n$";

// With no entry for the active table, key number and Model value are equal here: F3 is EPSON,
// value 3. In the display menu the same model is on F4.
inline constexpr std::string_view printer_type_menu_text =
    "F0    Change Printer To Dumb Dot Matrix\r\nF1    Change Printer To SPINWRITER\r\nF2    "
    "Change Printer To DIABLO\r\nF3    Change Printer To EPSON\r\nF4    Change Printer To "
    "PROWRITER\r\nF5    Change Printer To MPI\r\nF6    Change Printer To OKIDATA 82 or 83\r\nF7  "
    "  Change Printer To OKIDATA 92 or 93\r\nF8    Change Printer To GEMINI\r\nF9    Change "
    "Printer To MANNESMANN\r\nF10   Change Printer To H25\r\n\nRETURN  Return To Printer "
    "Menu\r\n\r\n$";

// --- user sequences

inline constexpr std::string_view user_number_prompt =
    "Enter Number Of User Print Sequence: (0 - XXXXX) $";
// Two fields: 0 is the sequence number, 1 its length.
inline constexpr std::string_view user_sequence_template =
    "Current User Sequence Number XXXXX Has Length XXXXX\r\n\nSequence: $";
inline constexpr std::string_view user_list_title = "User Print Sequences$";

// --- printer maps

inline constexpr std::string_view map_number_prompt = "Enter Map Buffer Number (0-XXXXX): $";
inline constexpr std::string_view invalid_buffer_number = "\aInvalid Buffer Number\r\n\n$";
inline constexpr std::string_view new_map_buffer = "New Map Buffer Being Created\r\n$";
// Three fields, in this order: the buffer number, the count of entries and the length.
inline constexpr std::string_view buffer_modified_template =
    "Map Buffer Number XXXXX Being Modified, XXXXX Entries Found, Length XXXXX\r\n$";
inline constexpr std::string_view is_mapped_to = "Is Mapped, To:$";
inline constexpr std::string_view to_be_mapped_template =
    "To Be Mapped In Buffer Number XXXXX\r\n\n$";

// Has seventeen fields, one for each number below map_buffer_count, in rising order, so a field's
// index is also its buffer number. The prompt at the end is part of the same text, and the number
// can be read as soon as the summary is written.
inline constexpr std::string_view map_summary_template =
    " 0: XXXXX \r\n 1: XXXXX  2: XXXXX  3: XXXXX  4: XXXXX  5: XXXXX  6: XXXXX  7: XXXXX  8: "
    "XXXXX \r\n 9: XXXXX 10: XXXXX 11: XXXXX 12: XXXXX 13: XXXXX 14: XXXXX 15: XXXXX 16: XXXXX "
    "\r\n\nEnter Printer Map Buffer Number (0-16): $";
inline constexpr std::string_view no_mapped_characters =
    "\r\n\nNo Printer Map Characters Found\r\n\n$";
// Field 0 takes the buffer number, field 1 the number of mapped characters.
inline constexpr std::string_view mapped_heading_template =
    "\r\n\nPrinter Map Buffer Number XXXXX Has XXXXX Characters Mapped\r\n\nThe Mapped "
    "Characters Are: \r\n\n$";

// --- save and restore

inline constexpr std::string_view files_menu_text =
    "F0    Save Standard Sequences In Disk File\r\nF1    Restore Standard Sequences From Disk "
    "File\r\nF2    Save User Sequences In Disk File\r\nF3    Restore User Sequences From Disk "
    "File\r\nF4    Save All Printer Map Sequences In Disk File\r\nF5    Restore All Printer Map "
    "Sequences From Disk File\r\nF6    Save A Printer Map Sequence Buffer In Disk File\r\nF7    "
    "Restore A Printer Map Sequence Buffer From Disk File\r\n\nRETURN  Return To Printer "
    "Menu\r\n\r\n$";

// One whole area's file. A failure is told on the error line without a clear of its own.
inline constexpr SaveFileTexts standard_file_texts = {
    .save_prompt = "\r\n\nEnter File Name For Saving Standard Print Sequences:\r\n$",
    .save_failed = "Error Saving Standard Print Sequences\r\n\n$",
    .restore_prompt = "\r\n\nEnter File Name For Restoring Standard Print Sequences:\r\n$",
    .restore_failed = "Error Restoring Standard Print Sequences\r\n\n$",
    .restore_fatal = "Possibly Fatal Error Restoring Standard Print Sequences\r\n\n$",
    .save_shown = FailureShown::error_line,
    .restore_shown = FailureShown::error_line,
};
inline constexpr SaveFileTexts user_file_texts = {
    .save_prompt = "\r\n\nEnter File Name For Saving User Print Sequences:\r\n$",
    .save_failed = "Error Saving User Print Sequences\r\n\n$",
    .restore_prompt = "\r\n\nEnter File Name For Restoring User Print Swquences:\r\n$",
    .restore_failed = "Error Restoring User Print Sequences\r\n\n$",
    .restore_fatal = "Possibly Fatal Error Restoring User Print Sequences\r\n\n$",
    .save_shown = FailureShown::error_line,
    .restore_shown = FailureShown::error_line,
};
// buffer_file_texts takes its three failure messages from here, so a change of their wording shows
// up for the one-buffer files as well.
inline constexpr SaveFileTexts maps_file_texts = {
    .save_prompt = "\r\n\nEnter File Name For Saving Printer Map Sequences:\r\n$",
    .save_failed = "Error Saving Print Map Sequences\r\n\n$",
    .restore_prompt = "\r\n\nEnter File Name For Restoring Printer Map Swquences:\r\n$",
    .restore_failed = "Error Restoring Print Map Sequences\r\n\n$",
    .restore_fatal = "Possibly Fatal Error Restoring Print Map Sequences\r\n\n$",
    .save_shown = FailureShown::error_line,
    .restore_shown = FailureShown::error_line,
};
// The range is spelled out rather than filled in, so it has to be changed by hand along with
// map_buffer_count, which is one more than the highest number.
inline constexpr std::string_view buffer_number_prompt =
    "\r\n\nEnter A Printer Map Buffer Number (0-16): $";
inline constexpr std::string_view buffer_save_prompt =
    "\r\n\nEnter A File Name For Saving This Printer Map Buffer:\r\n$";
inline constexpr std::string_view buffer_restore_prompt =
    "\r\n\nEnter A file Name For Restoring This Printer Map Buffer:\r\n$";
// One map buffer's file, with the maps' messages. Unlike a whole area's, its failed save is told
// after a clear of its own; its restore tells a failure in a way of its own (restore_buffer).
inline constexpr SaveFileTexts buffer_file_texts = {
    .save_prompt = buffer_save_prompt,
    .save_failed = maps_file_texts.save_failed,
    .restore_prompt = buffer_restore_prompt,
    .restore_failed = maps_file_texts.restore_failed,
    .restore_fatal = maps_file_texts.restore_fatal,
};
inline constexpr std::string_view buffer_is_empty_template =
    "\r\n\nPrinter Map Sequence XXXXX Is Empty\r\n\n$";
inline constexpr std::string_view new_printer_map_buffer =
    "\r\n\nNew Printer Map Buffer Created\r\n\n$";

// The file names follow the layout of a file control block: eight characters of name, then three
// of extension, with no dot. This one splits into QVSPRINT and SAV.
inline constexpr std::string_view standard_file_name = "QVSPRINTSAV";
inline constexpr std::string_view user_file_name = "QVUPRINTSAV";
// The two blanks pad the name to eight characters; without them SAV would slide into the name
// part.
inline constexpr std::string_view maps_file_name = "QVPMAP  SAV";
// The one-buffer file: this name, the buffer number as its extension.
inline constexpr std::string_view buffer_file_name = "QVPMAP  ";

}  // namespace qv::printer
