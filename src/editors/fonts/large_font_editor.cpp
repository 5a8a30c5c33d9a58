/*
 * Runs the console dialogue that deletes, changes or adds one large font glyph. The code typed
 * first is looked up in the list: a glyph found there can be deleted or becomes the start of the
 * edit, and otherwise the edit starts blank. Drawing happens in the shared edit buffer, and the
 * result reaches the configuration only when the edit was completed and a further question
 * answered with yes.
 */
#include <algorithm>

#include "console/byte_string.h"
#include "console/common_texts.h"
#include "editors/fonts/font_lists.h"
#include "editors/fonts/font_operations.h"
#include "editors/fonts/font_texts.h"
#include "editors/fonts/glyph_drawing.h"
#include "editors/fonts/glyph_records.h"
#include "image/area_table.h"

namespace qv::fonts {

namespace {
constexpr auto large_area = edat::Area::large_fonts;
constexpr int box_top = 1;
constexpr int box_left = 10;
constexpr int instructions_row = 11;
constexpr int instructions_column = 33;
}  // namespace

void change_large_font(FontContext& context) {
  Console& console = context.console();
  Configuration& config = context.session.config;
  EditBuffer& edit = context.edit;
  edit.fill(0);
  console.clear_screen();
  console.put_text(large_code_prompt);
  console.put_text(code_help);
  const auto code = read_special_or_hex(console);
  if (!code) {
    console.clear_screen();
    return;
  }
  // Code 0 is the end mark of the list, so no record can have it.
  if (*code == 0) {
    console.show_error_line(large_code_zero_refused);
    return;
  }
  ListPlace place = find_large_font(context.area(large_area), *code);
  if (place.found) {
    console.put_text(large_delete_question);
    if (console.ask_yes()) {
      const bool removed = remove_bytes(config, large_font_record_length,
                                        context.area_addr(large_area, place.offset));
      console.clear_screen();
      if (removed) {
        console.put_text(large_font_deleted);
      } else {
        console.show_error_line(no_room_message);
      }
      return;
    }
    console.put_text(question_declined);
    // The code byte is at place.offset and the glyph rows follow it.
    const auto glyph = context.area(large_area).subspan(place.offset + 1, large_glyph_rows);
    std::copy(glyph.begin(), glyph.end(), edit.begin());
  }
  console.clear_screen();
  console.move_cursor(instructions_row, instructions_column);
  console.put_text(large_instructions);
  if (!edit_glyph(console, edit, large_shape, box_top, box_left)) {
    console.clear_screen();
    return;
  }
  // The offset is looked up afresh because the writes below go straight to it. For a code not in
  // the list it is the place to insert the record.
  place = find_large_font(context.area(large_area), *code);
  if (place.found) {
    console.put_text(change_question);
    if (!console.ask_yes()) {
      console.clear_screen();
      console.put_text(change_aborted);
      return;
    }
    std::copy(edit.begin(), edit.end(),
              context.area(large_area).begin() + static_cast<long>(place.offset + 1));
    // The glyph was written directly into the area, so the change is flagged by hand.
    config.config_modified = true;
    console.clear_screen();
    console.put_text(font_changed);
    return;
  }
  console.put_text(add_question);
  if (!console.ask_yes()) {
    console.clear_screen();
    console.put_text(change_aborted);
    return;
  }
  // The whole edit buffer is the glyph here, while the standard editor takes only its first
  // glyph_rows bytes.
  const auto record = glyph_record(*code, edit);
  // Replacing 0 bytes inserts the record; false means that it did not fit.
  const bool added = replace_bytes(config, 0, context.area_addr(large_area, place.offset),
                                   static_cast<std::uint16_t>(record.size()), record);
  console.clear_screen();
  if (added) {
    console.put_text(font_added);
  } else {
    console.show_error_line(no_room_message);
  }
}

}  // namespace qv::fonts
