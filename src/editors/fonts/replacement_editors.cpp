/*
 * Runs two console dialogues that delete, change or add a glyph, one for the standard replacement
 * list and one for a numbered auxiliary font buffer. Both build the working table, ask for a code
 * and draw the glyphs that code has so far side by side. Each glyph drawn is also loaded into the
 * edit buffer, so the last one is where the edit starts. A glyph already held can be deleted
 * without an edit; otherwise the edited glyph is written after a yes. Breaking off the entry or
 * the edit leaves the lists as they were.
 */
#include <algorithm>

#include "console/byte_string.h"
#include "console/common_texts.h"
#include "editors/fonts/font_lists.h"
#include "editors/fonts/font_operations.h"
#include "editors/fonts/font_texts.h"
#include "editors/fonts/glyph_drawing.h"
#include "editors/fonts/glyph_records.h"
#include "editors/fonts/working_table.h"
#include "image/area_table.h"

namespace qv::fonts {

namespace {

constexpr auto standard_area = edat::Area::font_replacements;
constexpr auto buffer_area = edat::Area::auxiliary_fonts;
constexpr int box_top = 1;
// The boxes stand 15 columns apart. The standard editor edits at column 50, where the auxiliary
// editor shows the buffer's glyph and then edits at 65.
constexpr int hex_left = 5;
constexpr int ram_left = 20;
constexpr int standard_left = 35;
constexpr int buffer_left = 50;
constexpr int standard_edit_left = 50;
constexpr int auxiliary_edit_left = 65;

bool has_ram_glyph(std::uint8_t code) {
  return code >= ram_font_first && code <= ram_font_last;
}

// Draws a glyph's box and hands the glyph to the edit buffer, so that the edit starts from the
// last glyph shown.
void show_and_load(FontContext& context, std::span<const std::uint8_t> glyph, int left) {
  // The span may run on to the end of an area: only its first glyph_rows bytes are used, and it
  // must hold at least that many.
  std::copy_n(glyph.begin(), glyph_rows, context.edit.begin());
  draw_glyph_box(context.console(), glyph.first(glyph_rows), standard_shape, box_top, left);
}

// The code prompt and its entry; nothing after a break.
std::optional<std::uint8_t> read_code(Console& console) {
  console.put_text(code_prompt);
  console.put_text(code_help);
  return read_special_or_hex(console);
}

// The boxes every replacement editor shows first: the hexadecimal glyph and the screen font's.
void show_base_glyphs(FontContext& context, std::uint8_t code) {
  context.edit.fill(0);
  // The edit starts from this glyph when no later one is loaded over it.
  const Glyph hex = make_hex_glyph(context.image(), code);
  show_and_load(context, hex, hex_left);
  // Reads the working table, which both editors build before they come here.
  if (has_ram_glyph(code)) show_and_load(context, context.table[code], ram_left);
}

void finish(Console& console, std::string_view text) {
  console.clear_screen();
  console.put_text(text);
}

}  // namespace

void change_standard_font(FontContext& context) {
  Console& console = context.console();
  Configuration& config = context.session.config;
  build_working_table(context.image(), context.table, context.marks);
  console.clear_screen();
  const auto code = read_code(console);
  if (!code) {
    console.clear_screen();
    return;
  }
  // A 0 ends the replacement list, so it cannot be the code of a record.
  if (*code == 0) {
    console.show_error_line(code_zero_refused);
    return;
  }
  console.clear_screen();
  show_base_glyphs(context, *code);
  ListPlace place = find_replacement(context.area(standard_area), *code);
  if (place.found) {
    // Loaded after the base glyphs, so the edit starts from the replacement rather than from the
    // screen font.
    show_and_load(context, context.area(standard_area).subspan(place.offset + 1), standard_left);
    console.put_text(delete_question);
    if (console.ask_yes()) {
      if (!remove_bytes(config, replacement_record_length,
                        context.area_addr(standard_area, place.offset))) {
        console.show_error_line(no_room_message);
        return;
      }
      finish(console, font_deleted);
      return;
    }
    console.put_text(question_declined);
  }
  console.put_text(standard_heading);
  console.put_text(edit_instructions);
  if (!edit_glyph(console, context.edit, standard_shape, box_top, standard_edit_left)) {
    console.clear_screen();
    return;
  }
  // The offset is looked up afresh for the writes below. When the code is not found, it is where
  // the new record is inserted.
  place = find_replacement(context.area(standard_area), *code);
  if (place.found) {
    console.put_text(change_question);
    if (!console.ask_yes()) {
      finish(console, change_aborted);
      return;
    }
    // The glyph keeps its length, so no other bytes move; the direct write is flagged by hand
    // below.
    std::copy_n(context.edit.begin(), glyph_rows,
                context.area(standard_area).begin() + static_cast<long>(place.offset + 1));
    config.config_modified = true;
    finish(console, font_changed);
    return;
  }
  console.put_text(add_question);
  if (!console.ask_yes()) {
    finish(console, change_aborted);
    return;
  }
  const auto record = glyph_record(*code, std::span(context.edit).first(glyph_rows));
  if (!replace_bytes(config, 0, context.area_addr(standard_area, place.offset),
                     static_cast<std::uint16_t>(record.size()), record)) {
    console.show_error_line(no_room_message);
    return;
  }
  finish(console, font_added);
}

void change_auxiliary_font(FontContext& context) {
  Console& console = context.console();
  Configuration& config = context.session.config;
  build_working_table(context.image(), context.table, context.marks);
  console.clear_screen();
  const auto number =
      ask_buffer_number(console, with_numbers(buffer_prompt, {highest_buffer}), invalid_value);
  if (!number) return;
  console.new_line();
  // Code 0 is not refused here, as the records of a buffer are counted in its header instead of
  // being closed by a 0.
  const auto code = read_code(console);
  if (!code) {
    console.clear_screen();
    return;
  }
  console.clear_screen();
  console.put_text(auxiliary_heading);
  show_base_glyphs(context, *code);
  const ListPlace standard = find_replacement(context.area(standard_area), *code);
  if (standard.found) {
    show_and_load(context, context.area(standard_area).subspan(standard.offset + 1), standard_left);
  }
  // Nothing means that there is no such buffer; a result whose found is false means that the
  // buffer exists without this code.
  auto held = find_buffer_record(context.area(buffer_area), *number, *code);
  if (held && held->found) {
    show_and_load(context, context.area(buffer_area).subspan(held->offset + 1), buffer_left);
    console.put_text(delete_question);
    if (console.ask_yes()) {
      if (!remove_bytes(config, replacement_record_length,
                        context.area_addr(buffer_area, held->offset))) {
        console.show_error_line(no_room_message);
        return;
      }
      // The count stands in front of the records, so removing one did not move it. It is lowered
      // only once the bytes are gone, for example from 3 to 2, and the buffer's header is kept.
      --context.area(buffer_area)[held->count_offset];
      finish(console, font_deleted);
      return;
    }
    console.put_text(question_declined);
  }
  console.put_text(edit_instructions);
  if (!edit_glyph(console, context.edit, standard_shape, box_top, auxiliary_edit_left)) {
    console.clear_screen();
    return;
  }
  // This look-up only chooses the question; add_buffer_record makes its own to decide between
  // overwriting and adding.
  held = find_buffer_record(context.area(buffer_area), *number, *code);
  console.put_text(held && held->found ? change_question : add_question);
  if (!console.ask_yes()) {
    finish(console, change_aborted);
    return;
  }
  switch (add_buffer_record(context, *number, *code, context.edit)) {
    case AddResult::done:
      // add_buffer_record does not set the flag itself, not even when it overwrites a glyph
      // directly in the area.
      config.config_modified = true;
      finish(console, font_added);
      break;
    case AddResult::full:
      console.show_error_line(buffer_full);
      break;
    case AddResult::no_room:
      console.show_error_line(no_room_message);
      break;
  }
}

}  // namespace qv::fonts
