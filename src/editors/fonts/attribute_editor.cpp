/*
 * Shows the font attribute table as a 16 x 16 grid and sets many of its entries to one font number
 * in a single step. The work has two stages: the menu's first choices only mark entries in the
 * context, and the last one writes a number to the marked entries in the image. The marks are kept
 * in the context and not reset on entry, so they outlast a single change and a return to the menu.
 * The grid is drawn anew after each action to show both.
 */
#include <string>

#include "console/common_texts.h"
#include "console/numbers.h"
#include "editors/fonts/font_operations.h"
#include "editors/fonts/font_texts.h"

namespace qv::fonts {

namespace {

constexpr int grid_size = 16;
// Matches the inner width of a grid row: 16 cells of 3 characters plus one closing blank make 49.
// A change to the cell width has to change this too, or the side edges no longer meet the corners.
constexpr int border_length = 49;
constexpr std::string_view grid_indent = "\t\t\t";
constexpr std::uint8_t selected_marker = 'h';
constexpr std::uint8_t edge_vertical = 0x60;
constexpr int message_blanks = 24;

enum class Marking : std::uint8_t { select, deselect };

void put(Console& console, std::string_view text) {
  console.put_text(text);
}

void put_escape(Console& console, std::string_view letters) {
  console.put_char(ESC);
  console.put_text(letters);
}

// Rows 2 to 21: the column heading, the bordered 16 x 16 grid of font numbers with the selected
// entries marked, the heading again. Each row is ended so that the next starts a line of its
// own at column 1.
void draw_grid(Console& console, std::span<const std::uint8_t> table, const CharMarks& marks) {
  // ESC x5 and ESC F at the start are paired with ESC y5 and ESC G at the end. The frame is
  // written as plain letters (f, a, c, e, d) between F and G, so the pair has to enclose all of
  // it.
  put_escape(console, "x5");
  put_escape(console, "F");
  console.move_cursor(2, 1);
  put(console, "\r");
  put(console, grid_indent);
  put(console, grid_heading);
  console.new_line();
  put(console, grid_indent);
  put(console, " f");
  put(console, std::string(border_length, 'a'));
  put(console, "c");
  console.put_char(0);
  for (int g = 0; g < grid_size; ++g) {
    put(console, "\n\r");
    put(console, grid_indent);
    console.put_char(' ');
    console.put_char(edge_vertical);
    std::string cells;
    for (int k = 0; k < grid_size; ++k) {
      // Entries run row by row: row 2, column 3 is entry 16 * 2 + 3 = 35.
      const std::size_t e =
          std::size_t{grid_size} * static_cast<std::size_t>(g) + static_cast<std::size_t>(k);
      std::string cell = "  ";
      // A cell is a marker or a blank followed by two characters for the number. An entry beyond
      // the end of the table is shown as 0.
      format_number(e < table.size() ? table[e] : 0, 2, 1, cell.data());
      cells += static_cast<char>(marks[e] != 0 ? selected_marker : ' ');
      cells += cell;
    }
    put(console, cells);
    console.put_char(' ');
    console.put_char(edge_vertical);
  }
  console.new_line();
  put(console, grid_indent);
  put(console, " e");
  put(console, std::string(border_length, 'a'));
  put(console, "d");
  console.put_char(0);
  console.new_line();
  put(console, grid_indent);
  put(console, grid_heading);
  put_escape(console, "G");
  put_escape(console, "y5");
}

void draw_menu(Console& console) {
  put(console, attribute_menu);
  for (int k = 0; k < 7; ++k) {
    put(console, std::string(19, ' '));
    console.new_line();
  }
  // Seven rows were blanked and ended, and ESC A (cursor up) takes back six of them, so the cursor
  // rests one row below the first blanked row.
  for (int k = 0; k < 6; ++k) put_escape(console, "A");
  console.put_char('\r');
}

void blank_message_line(Console& console) {
  put_escape(console, "j");
  console.move_cursor(1, 1);
  put(console, std::string(message_blanks, ' '));
  put_escape(console, "k");
}

// Writes the mask with bit 7 first, so 5 shows as 00000101. The digits are written through a
// pointer into the local text, whose field has to hold eight characters.
std::string mask_text(std::uint8_t mask) {
  std::string text(mask_report);
  char* bits = field(text);
  for (int bit = 7; bit >= 0; --bit) *bits++ = (mask >> bit & 1) != 0 ? '1' : '0';
  return text;
}

// Marks entries by the bits of their own number, not by the font they hold. Keys 1 to 8 add bits 0
// to 7 to the mask and cannot take one away. An invalid key or a pending Ctrl-C leaves with the
// marks unchanged.
void mark_by_attribute(FontContext& context, Marking marking) {
  Console& console = context.console();
  std::uint8_t mask = 0;
  put_escape(console, "j");
  for (;;) {
    put_escape(console, "k");
    put(console, mask_text(mask));
    put(console, attribute_prompt);
    const std::uint8_t code = console.wait_key();
    if (console.ctrl_c_pending == 0 && code >= '1' && code <= '8') {
      mask = static_cast<std::uint8_t>(mask | 1 << (code - '1'));
      continue;
    }
    if (console.ctrl_c_pending == 0 && code == key::ret) {
      for (std::size_t e = 0; e < code_count; ++e) {
        // An entry matches when it has all bits of the mask, whatever its others are. Keys 1 and 3
        // give mask 5, which takes in 5, 7 and 13 but not 4. With no bit chosen the mask is 0 and
        // every entry matches. Entries that don't match keep their marks.
        if ((e & mask) == mask) context.marks[e] = marking == Marking::select ? 1 : 0;
      }
      return;
    }
    console.show_error_line(invalid_key_message);
    return;
  }
}

void mark_entry(FontContext& context, Marking marking) {
  Console& console = context.console();
  put_escape(console, "j");
  put(console, entry_prompt);
  const NumberResult number = read_number(console);
  // An empty entry backs out without a message. The test on the value below keeps the index inside
  // the marks.
  if (!number.ok && number.code == number_empty) return;
  if (!number.ok || number.value >= code_count) {
    console.show_error_line(invalid_key_message);
    return;
  }
  context.marks[number.value] = marking == Marking::select ? 1 : 0;
}

void change_selected(FontContext& context) {
  Console& console = context.console();
  put_escape(console, "j");
  put(console, with_numbers(font_number_prompt, {highest_font}));
  const NumberResult number = read_number(console);
  if (!number.ok && number.code == number_empty) return;
  if (!number.ok || number.value > highest_font) {
    console.show_error_line(invalid_key_message);
    return;
  }
  // The span is a view into the image, so the assignments in the loop change the configuration
  // directly. The number has been checked against highest_font before this point.
  const auto table = context.image().edat_span(attribute_table_offset, attribute_entries);
  for (std::size_t e = 0; e < table.size(); ++e) {
    if (context.marks[e] != 0) table[e] = static_cast<std::uint8_t>(number.value);
  }
  context.session.config.config_modified = true;
}

}  // namespace

void change_attribute_table(FontContext& context) {
  Console& console = context.console();
  console.clear_screen();
  for (;;) {
    draw_grid(console, context.image().edat_span(attribute_table_offset, attribute_entries),
              context.marks);
    draw_menu(console);
    const KeyResult choice = console.read_menu_key(attribute_keys);
    if (!choice.ok) {
      // A failed read hands back the key itself in value, while a good one gives its position in
      // attribute_keys. RETURN is therefore recognised only on this branch.
      if (choice.value == key::ret) {
        console.clear_screen();
        return;
      }
      console.show_error_line(invalid_key_message);
      continue;
    }
    // Removes what an earlier action left on the top line before the next one writes its prompt.
    blank_message_line(console);
    switch (choice.value) {
      case 0:
        context.marks.fill(0);
        break;
      case 1:
        context.marks.fill(1);
        break;
      case 2:
        mark_by_attribute(context, Marking::select);
        break;
      case 3:
        mark_by_attribute(context, Marking::deselect);
        break;
      case 4:
        mark_entry(context, Marking::select);
        break;
      case 5:
        mark_entry(context, Marking::deselect);
        break;
      default:
        change_selected(context);
        break;
    }
  }
}

}  // namespace qv::fonts
