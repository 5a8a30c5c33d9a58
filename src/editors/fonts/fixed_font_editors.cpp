/*
 * Edits the two font tables of fixed size, the small hexadecimal digits and the special fonts.
 * Both editors copy glyphs out of the image, let the user draw on the copy, and write back and
 * mark the configuration modified only after a yes, so an abandoned edit leaves the image as it
 * was. The special fonts are picked from two menus and confirmed one at a time, while the sixteen
 * small digits are edited in one pass and confirmed together.
 */
#include <algorithm>
#include <array>

#include "console/common_texts.h"
#include "editors/fonts/fixed_font_names.h"
#include "editors/fonts/font_operations.h"
#include "editors/fonts/font_texts.h"
#include "editors/fonts/glyph_drawing.h"

namespace qv::fonts {

namespace {

constexpr int digits_per_row = 8;
constexpr int special_top = 3;
constexpr int special_left = 35;

// Digits 0 to 7 form the upper row and 8 to 15 the lower. Digit 11, for example, is drawn at top
// 10 and left 1 + 10 * 3 = 31.
int digit_top(std::size_t digit) {
  return digit < digits_per_row ? 1 : 10;
}
int digit_left(std::size_t digit) {
  return 1 + 10 * static_cast<int>(digit % digits_per_row);
}

// `index` counts through both menus, so the second menu's first font follows directly on the first
// menu's last.
void change_special_font(FontContext& context, std::size_t index) {
  Console& console = context.console();
  console.clear_screen();
  console.put_text(changing);
  console.put_text(special_font_line(index));
  const auto offset = static_cast<std::uint16_t>(special_font_offset + glyph_rows * index);
  const auto stored = context.image().edat_span(offset, glyph_rows);
  // A span of another length means the table is not wholly there, and copying would then run past
  // its end.
  if (stored.size() != glyph_rows) return;
  // Clears what an earlier edit left in the shared buffer, including bytes behind the rows copied
  // next.
  context.edit.fill(0);
  std::copy(stored.begin(), stored.end(), context.edit.begin());
  console.put_text(edit_instructions);
  if (!edit_glyph(console, context.edit, standard_shape, special_top, special_left)) {
    console.clear_screen();
    return;
  }
  console.put_text(special_question);
  if (!console.ask_yes()) {
    console.clear_screen();
    console.put_text(change_aborted);
    return;
  }
  // `stored` is a view into the image, so this copy is the actual change.
  std::copy_n(context.edit.begin(), glyph_rows, stored.begin());
  console.clear_screen();
  console.put_text(font_changed);
  context.session.config.config_modified = true;
}

}  // namespace

std::string_view special_font_line(std::size_t index) {
  // The key label in front of each name in the special-font menus, "F3   " and the like.
  constexpr std::size_t key_label_length = 5;
  std::string_view menu = index < special_first_keys ? special_menu_first : special_menu_second;
  const std::size_t line = index < special_first_keys ? index : index - special_first_keys;
  for (std::size_t k = 0; k < line; ++k) menu = Console::skip_line_text(menu);
  const auto lf = menu.find('\n');
  // Keeps the line feed, so the name can be printed as a complete line; a last line without one is
  // taken to the end of the text.
  const std::string_view whole =
      menu.substr(0, lf == std::string_view::npos ? menu.size() : lf + 1);
  // The length test matters because substr throws when its start lies beyond the end.
  return whole.size() > key_label_length ? whole.substr(key_label_length) : std::string_view{};
}

void change_small_fonts(FontContext& context) {
  Console& console = context.console();
  int changes = 0;
  console.clear_screen();
  const auto stored = context.image().edat_span(small_font_offset, small_font_length);
  if (stored.size() != small_font_length) return;
  std::array<std::uint8_t, small_font_length> working{};
  // The table keeps a digit's four pixels in bits 3 to 0, while drawing and editing use the high
  // bits: a stored 0x06 becomes 0x60 here and returns to 0x06 on saving. Bits 7 to 4 of the stored
  // bytes are lost on the way.
  std::transform(stored.begin(), stored.end(), working.begin(),
                 [](std::uint8_t b) { return static_cast<std::uint8_t>(b << 4); });
  const auto digit_rows = [&](std::size_t d) {
    return std::span(working).subspan(small_glyph_rows * d, small_glyph_rows);
  };
  // All sixteen digits are drawn before the first is edited, so the user sees the whole set.
  for (std::size_t d = 0; d < hex_digits; ++d) {
    std::array<std::uint8_t, glyph_rows> shown{};
    std::copy_n(digit_rows(d).begin(), small_glyph_rows, shown.begin());
    draw_glyph_box(console, shown, small_shape, digit_top(d), digit_left(d));
  }
  for (std::size_t d = 0; d < hex_digits; ++d) {
    context.edit.fill(0);
    std::copy_n(digit_rows(d).begin(), small_glyph_rows, context.edit.begin());
    if (edit_glyph(console, context.edit, small_shape, digit_top(d), digit_left(d))) ++changes;
    // Puts the buffer back into the working table before the next digit reuses it. The image is
    // still untouched.
    std::copy_n(context.edit.begin(), small_glyph_rows, digit_rows(d).begin());
  }
  if (changes == 0) {
    console.clear_screen();
    return;
  }
  console.put_text(small_question);
  if (!console.ask_yes()) {
    console.clear_screen();
    console.put_text(change_aborted);
    return;
  }
  context.session.config.config_modified = true;
  // Stores the whole table, not just the digits that changed, which also zeroes the upper four
  // bits of every byte.
  std::transform(working.begin(), working.end(), stored.begin(),
                 [](std::uint8_t b) { return static_cast<std::uint8_t>(b >> 4); });
  console.clear_screen();
  console.put_text(small_replaced);
}

// RETURN in the first menu leads to the second, and RETURN there leaves.
void change_special_fonts(FontContext& context) {
  Console& console = context.console();
  console.clear_screen();
  console.put_text(special_menu_first);
  for (;;) {
    const KeyResult first = console.read_menu_key(special_first_keys);
    // With `ok` set the value is the font's place in the menu; otherwise it is the key code,
    // compared with RETURN below.
    if (first.ok) {
      change_special_font(context, first.value);
      console.clear_screen();
      console.put_text(special_menu_first);
      continue;
    }
    if (first.value != key::ret) {
      console.show_error_line(invalid_key_message);
      console.put_text(special_menu_first);
      continue;
    }
    // The second menu, until RETURN leaves or an invalid key leads back to the first.
    for (;;) {
      console.clear_screen();
      console.put_text(special_menu_second);
      const KeyResult second = console.read_menu_key(special_second_keys);
      if (second.ok) {
        // The second menu counts its keys from 0 again, so the first menu's fonts are added: its
        // third key gives 8 + 2 = 10.
        change_special_font(context, special_first_keys + std::size_t{second.value});
        continue;
      }
      if (second.value == key::ret) {
        console.clear_screen();
        return;
      }
      console.show_error_line(invalid_key_message);
      // The outer loop reads a key without drawing its menu, so the first menu must be on the
      // screen before the break.
      console.put_text(special_menu_first);
      break;
    }
  }
}

}  // namespace qv::fonts
