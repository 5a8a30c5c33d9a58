/*
 * Replaces one user print sequence or lists them all, working on the user sequence area inside the
 * configuration image. change() asks for a number until the table yields a place for it, shows
 * that sequence under a heading and passes the place on to edit_sequence; display() hands the same
 * area to list_sequences.
 */
#include "editors/printer/user_sequences.h"

#include <algorithm>
#include <string>

#include "console/common_texts.h"
#include "console/numbers.h"
#include "console/sequence_name_table.h"
#include "editors/printer/printer_texts.h"
#include "editors/printer/sequence_table.h"
#include "image/area_table.h"
#include "shell/session.h"

namespace qv::printer {

namespace {
constexpr edat::Area area = edat::Area::user_print_sequences;
constexpr int shown_row = 5;
constexpr int editor_help_row = 10;
}  // namespace

void UserSequences::change() {
  Console& console = session_.console;
  std::string prompt(user_number_prompt);
  // Numbers start at 0, so the prompt names the count less one as the highest.
  format_left_nul(user_sequence_count - 1, field(prompt));
  console.clear_screen();
  console.put_text(prompt);
  std::uint16_t number = 0;
  std::optional<CountedPlace> place;
  for (;;) {
    const NumberResult entered = read_number(console);
    if (entered.ok && entered.value < user_sequence_count) {
      number = entered.value;
      // A table restored from elsewhere may lack the sequence: it is refused like a number out
      // of range.
      place = find_sequence(area_bytes(session_.config.image, area), number);
      if (place) break;
    }
    console.clear_screen();
    // Ended input has to leave as well, or the loop would ask again without end.
    if ((!entered.ok && entered.code == number_empty) || console.input_ended()) return;
    console.show_error_line(invalid_value);
    console.put_text(prompt);
  }

  console.clear_screen();
  std::string heading(user_sequence_template);
  // Both fields are located before either is filled, because filling one shifts the runs behind
  // it.
  char* const number_field = field(heading, 0);
  char* const length_field = field(heading, 1);
  format_left_nul(number, number_field);
  format_left_nul(place->length, length_field);
  console.put_text(heading);
  const auto table = area_bytes(session_.config.image, area);
  show_byte_string(console, session_.work, shown_row, 1, sequence_bytes(table, place),
                   sequence_name_table());
  edit_sequence(session_, area, *place, editor_help_row);
}

void UserSequences::display() {
  list_sequences(session_.console, user_list_title, area_bytes(session_.config.image, area),
                 user_sequence_count);
}

}  // namespace qv::printer
