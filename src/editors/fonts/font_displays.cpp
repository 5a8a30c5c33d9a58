/*
 * Shows three font displays on the console. The standard and auxiliary tables both start by
 * building the working table in the shared context and laying the replacements over it, in that
 * order; the auxiliary one then adds a chosen buffer before it draws. Both wait for a key and
 * clear the screen, while the large-font display clears first and leaves its list standing.
 */
#include "console/byte_string.h"
#include "console/numbers.h"
#include "console/sequence_name_table.h"
#include "editors/fonts/font_lists.h"
#include "editors/fonts/font_operations.h"
#include "editors/fonts/font_texts.h"
#include "editors/fonts/glyph_drawing.h"
#include "editors/fonts/working_table.h"

namespace qv::fonts {

namespace {
constexpr int large_codes_row = 5;
}

void show_standard_table(FontContext& context) {
  Console& console = context.console();
  build_working_table(context.image(), context.table, context.marks);
  apply_replacements(context.image(), context.table, context.marks);
  show_font_table(console, context.table, context.marks);
  console.put_text(push_any_key);
  console.wait_key();
  console.clear_screen();
}

void show_auxiliary_table(FontContext& context) {
  Console& console = context.console();
  build_working_table(context.image(), context.table, context.marks);
  apply_replacements(context.image(), context.table, context.marks);
  // Wipes the marks the two calls above were given, so the table is drawn with those of the buffer
  // step; a refused number leaves them at zero.
  context.marks.fill(0);
  const auto number =
      ask_buffer_number(console, with_numbers(buffer_prompt, {highest_buffer}), invalid_value);
  if (!number) return;
  const std::uint8_t count =
      apply_font_buffer(context.image(), *number, context.table, context.marks);
  show_font_table(console, context.table, context.marks);
  console.put_text(with_numbers(buffer_count_report, {count, *number}));
  console.put_text(push_any_key);
  console.wait_key();
  console.clear_screen();
}

void show_large_codes(FontContext& context) {
  Console& console = context.console();
  console.clear_screen();
  const auto codes = large_font_codes(context.area(edat::Area::large_fonts));
  console.put_text(with_numbers(large_count_report, {static_cast<std::uint16_t>(codes.size())}));
  show_byte_string(console, context.session.work, large_codes_row, 1, codes, sequence_name_table());
  console.new_line();
  console.new_line();
}

}  // namespace qv::fonts
