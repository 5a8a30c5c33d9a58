/*
 * Runs the screens for the standard print sequences: examining or changing one, listing a whole
 * table, and switching to a built-in printer model. change() reads a number into current_, which
 * the action menu, show() and change_default() then all work on, so it has to be set before any of
 * them runs. Model tables are only read; edits and a change of printer type go to the active area.
 * The table is fetched from the image at each use, since a stored change can move or resize it.
 */
#include "editors/printer/standard_sequences.h"

#include <algorithm>
#include <array>
#include <vector>

#include "console/common_texts.h"
#include "console/numbers.h"
#include "console/sequence_name_table.h"
#include "editors/printer/printer_texts.h"
#include "editors/printer/sequence_table.h"
#include "image/area_table.h"
#include "image/flag_block.h"
#include "shell/session.h"

namespace qv::printer {

namespace {

constexpr edat::Area area = edat::Area::standard_print_sequences;
// F0 and F1 act on the active table, and the eleven entries of action_models follow, which makes
// 13 keys.
constexpr int action_count = 13;
constexpr int shown_row = 5;
constexpr int editor_help_row = 10;
constexpr std::size_t names_per_line = 3;
constexpr std::size_t name_width = 20;

// The models of the action menu's keys F2 to F12.
constexpr std::array<Model, 11> action_models = {
    Model::spinwriter, Model::diablo,        Model::epson,         Model::dumb,   Model::prowriter,
    Model::mpi,        Model::okidata_82_83, Model::okidata_92_93, Model::gemini, Model::mannesmann,
    Model::h25};

// Each entry takes 2 digits, 2 blanks and a name padded to 20, so three make a line of 72
// characters. A name longer than name_width would be cut. The last entry, 28, is second in its
// line and gets its line break only through the test for the end.
std::string make_number_list() {
  std::string text(sequence_list_heading.substr(0, sequence_list_heading.size() - 1));
  for (std::size_t k = 0; k < standard_sequence_count; ++k) {
    text += k < 10 ? ' ' : static_cast<char>('0' + k / 10);
    text += static_cast<char>('0' + k % 10);
    text += "  ";
    std::string name(standard_sequence_names[k]);
    name.resize(name_width, ' ');
    text += name;
    if (k % names_per_line == names_per_line - 1 || k + 1 == standard_sequence_count) {
      text += "\r\n";
    }
  }
  text += sequence_number_prompt;
  return text;
}

}  // namespace

// The number list depends on constants alone, so it is built once here and reused for every
// prompt.
StandardSequences::StandardSequences(Session& session)
    : session_(session), number_list_(make_number_list()) {}

std::span<const std::uint8_t> StandardSequences::active_table() const {
  return area_bytes(session_.config.image, area);
}

// Asks until a valid number, an empty entry or the end of input. After a valid number the action
// menu takes over, and leaving that returns to the caller rather than to the number list.
void StandardSequences::change() {
  Console& console = session_.console;
  console.clear_screen();
  for (;;) {
    console.put_text(number_list_);
    const NumberResult number = read_number(console);
    if (!number.ok && number.code == number_empty) break;
    if (number.ok && number.value < standard_sequence_count) {
      current_ = static_cast<std::uint8_t>(number.value);
      console.clear_screen();
      action_menu();
      return;
    }
    // Tested before the error is shown: once input has run out, every further read would fail and
    // the loop would never end.
    if (console.input_ended()) break;
    console.show_error_line(invalid_value);
  }
  console.clear_screen();
}

void StandardSequences::action_menu() {
  Console& console = session_.console;
  for (;;) {
    std::string text(action_menu_template);
    format_left_nul(current_, field(text));
    console.put_text(text);
    const KeyResult choice = console.read_menu_key(action_count);
    if (!choice.ok) {
      // RETURN also arrives as a key that is not ok, so it has to be told apart from a wrong key
      // before the error message.
      if (choice.value == key::ret) break;
      console.show_error_line(invalid_value);
      continue;
    }
    if (choice.value == 0) {
      show(default_title, active_table(), false);
    } else if (choice.value == 1) {
      change_default();
    } else {
      // Takes off the two keys of the active table: F2 gives entry 0, SPINWRITER, and F12 entry
      // 10, H25. The title is then picked by the model, not by the key, as the two orders differ.
      const Model model = action_models[choice.value - 2];
      show(model_titles[static_cast<std::size_t>(model)],
           model_table_bytes(session_.config.image, model), true);
    }
  }
  console.clear_screen();
}

// A sequence missing from the table is shown with length 0. Besides writing the screen, this loads
// the bytes into the session's work string, which change_default() relies on.
void StandardSequences::show(std::string_view title, std::span<const std::uint8_t> table,
                             bool model) {
  Console& console = session_.console;
  console.clear_screen();
  const auto bytes = sequence_bytes(table, find_sequence(table, current_));
  console.put_text(title);
  std::string text(shown_sequence_template);
  // Both pointers lead into text, so the string must not grow or be reassigned until they have
  // been filled.
  char* const number = field(text, 0);
  char* const length = field(text, 1);
  format_left_nul(current_, number);
  format_left_nul(static_cast<std::uint16_t>(bytes.size()), length);
  console.put_text(text);
  show_byte_string(console, session_.work, shown_row, 1, bytes, sequence_name_table());
  console.new_line();
  if (model) console.new_line();
}

void StandardSequences::change_default() {
  Console& console = session_.console;
  const auto place = find_sequence(active_table(), current_);
  if (!place) {
    // Only a table restored from elsewhere lacks a sequence; there is nothing to replace.
    console.show_error_line(invalid_value);
    return;
  }
  // Has to come before the edit, because the editor starts from the work string that show() loads.
  // The place found above stays right, since showing changes nothing in the area.
  show(default_title, active_table(), false);
  console.put_text(replace_prompt);
  edit_sequence(session_, area, *place, editor_help_row);
}

// Handler 0 lists the active table and handler m + 1 lists model m, matching the menu's lines. The
// tables are looked up inside the handlers, so a listing shows the state at the moment the key is
// pushed.
void StandardSequences::display_menu() {
  std::vector<MenuHandler> handlers;
  handlers.emplace_back([this] {
    list_sequences(session_.console, default_title, active_table(), standard_sequence_count);
  });
  for (std::size_t m = 0; m < model_count; ++m) {
    const auto model = static_cast<Model>(m);
    handlers.emplace_back([this, model] {
      list_sequences(session_.console, model_titles[static_cast<std::size_t>(model)],
                     model_table_bytes(session_.config.image, model), standard_sequence_count);
    });
  }
  session_.console.run_menu(display_menu_text, handlers);
}

void StandardSequences::printer_type_menu() {
  std::vector<MenuHandler> handlers;
  for (std::size_t m = 0; m < model_count; ++m) {
    // m is captured by value, as the loop variable is gone by the time a handler runs.
    handlers.emplace_back([this, m] { set_printer_type(static_cast<Model>(m)); });
  }
  session_.console.run_menu(printer_type_menu_text, handlers);
}

// Overwrites the whole active area with the model's table, so edits made to the standard sequences
// are lost. If the area cannot take the new size, the method stops before the underline flag is
// set, which leaves the flag in step with the sequences still in force.
void StandardSequences::set_printer_type(Model model) {
  Console& console = session_.console;
  Configuration& config = session_.config;
  const auto table = model_table_bytes(config.image, model);
  // The model's bytes lie in EDAT too: copy them out before anything moves.
  const std::vector<std::uint8_t> bytes(table.begin(), table.end());
  const bool replaced =
      replace_bytes(config, area_length(config.image, area), area_start(config.image, area),
                    static_cast<std::uint16_t>(bytes.size()), bytes);
  console.clear_screen();
  if (!replaced) {
    console.show_error_line(no_room_message);
    return;
  }
  config.image.set_byte(flags::hardware_underline_offset, model_table(model).hardware_underline);
}

}  // namespace qv::printer
