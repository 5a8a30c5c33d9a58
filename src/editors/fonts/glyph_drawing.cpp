/*
 * Draws font glyphs in two ways: at actual size, as bytes written straight into the three display
 * planes, and enlarged, as one console character per pixel inside a line-drawn box. The table view
 * and the box both end in draw_cell, so a glyph under edit also shows as it will look in text.
 * edit_glyph runs the box as a pixel editor: it flips bits in the caller's buffer and redraws from
 * that same buffer after each flip. Box positions count from 1, display cells from 0.
 */
#include "editors/fonts/glyph_drawing.h"

#include <array>

namespace qv::fonts {

namespace {

constexpr std::array<std::uint16_t, 3> plane_segments = {0xE000, 0xD000, 0xC000};
// Scan lines 1 to 3 of the cell below: an upward-pointing caret.
constexpr std::array<std::uint8_t, 3> mark_rows = {0x08, 0x14, 0x22};
constexpr int table_columns = 32;
constexpr int table_cursor_row = 17;
constexpr int edit_end_row = 20;

// Graphics-mode letters of the box.
constexpr std::uint8_t corner_top_left = 'f';
constexpr std::uint8_t corner_top_right = 'c';
constexpr std::uint8_t corner_bottom_left = 'e';
constexpr std::uint8_t corner_bottom_right = 'd';
constexpr std::uint8_t edge_horizontal = 'a';
constexpr std::uint8_t edge_vertical = 0x60;
constexpr std::uint8_t pixel_lit = '^';
constexpr std::uint8_t pixel_dark = ' ';

std::uint16_t cell_offset(int line, int column, int scan) {
  return static_cast<std::uint16_t>(line * 0x800 + scan * 0x80 + column);
}

// The bit of pixel column 1 to 8 in its row's byte.
std::uint8_t pixel_bit(int column) {
  // Column 1 is the leftmost pixel, 0x80, and column 8 is 0x01.
  return static_cast<std::uint8_t>(0x80U >> (static_cast<unsigned>(column - 1) & 7U));
}

// Row and column count from 1. Rows past the end of the glyph read as dark, and row 0 does too,
// because it wraps to a huge index.
bool lit(std::span<const std::uint8_t> glyph, int row, int column) {
  const auto r = static_cast<std::size_t>(row - 1);
  return r < glyph.size() && (glyph[r] & pixel_bit(column)) != 0;
}

void edge_line(Console& console, std::uint8_t first, int columns, std::uint8_t last) {
  console.put_char(first);
  for (int c = 0; c < columns; ++c) console.put_char(edge_horizontal);
  console.put_char(last);
}

}  // namespace

void draw_cell(Console& console, std::span<const std::uint8_t> glyph, int line, int column,
               bool marked) {
  console.write_video_control();
  DisplayMemory& display = console.display();
  for (const std::uint16_t segment : plane_segments) {
    for (std::size_t row = 0; row < glyph_rows; ++row) {
      // A glyph shorter than the cell is filled up with dark rows, so nothing of the former
      // contents shows through.
      const std::uint8_t bits = row < glyph.size() ? glyph[row] : 0;
      display.write(segment, cell_offset(line, column, static_cast<int>(row)), bits);
    }
    if (!marked) continue;
    for (std::size_t k = 0; k < mark_rows.size(); ++k) {
      display.write(segment, cell_offset(line + 1, column, static_cast<int>(k + 1)), mark_rows[k]);
    }
  }
}

void show_font_table(Console& console, const WorkingFontTable& table, const CharMarks& marks) {
  console.clear_screen();
  for (std::size_t k = 0; k < code_count; ++k) {
    const int code = static_cast<int>(k);
    draw_cell(console, table[k], 2 * (code / table_columns), 2 * (code % table_columns),
              marks[k] != 0);
  }
  console.move_cursor(table_cursor_row, 1);
}

void draw_glyph_box(Console& console, std::span<const std::uint8_t> glyph, GlyphShape shape,
                    int top, int left) {
  console.put_char(ESC);
  console.put_char('F');
  console.move_cursor(top, left);
  edge_line(console, corner_top_left, shape.columns, corner_top_right);
  for (int r = 1; r <= shape.rows; ++r) {
    console.move_cursor(top + r, left);
    console.put_char(edge_vertical);
    for (int c = 1; c <= shape.columns; ++c) {
      console.put_char(lit(glyph, r, c) ? pixel_lit : pixel_dark);
    }
    console.put_char(edge_vertical);
  }
  console.move_cursor(top + shape.rows + 1, left);
  edge_line(console, corner_bottom_left, shape.columns, corner_bottom_right);
  // The bottom edge is at screen row top + rows + 1 counted from 1, so the same number counted
  // from 0 is the line just beneath it. With top 1 and 9 rows the edge is row 11 and the cell row
  // 12.
  const int line = top + shape.rows + 1;
  const int column = left + shape.columns / 2;
  draw_cell(console, glyph.first(std::min(glyph.size(), glyph_rows)), line, column, false);
  // A large glyph needs two cells, its second half directly under the first, and one more new line
  // to bring the cursor past both.
  if (static_cast<std::size_t>(shape.rows) > glyph_rows && glyph.size() > glyph_rows) {
    draw_cell(console, glyph.subspan(glyph_rows), line + 1, column, false);
    console.new_line();
  }
  console.put_char(ESC);
  console.put_char('G');
  console.new_line();
  console.new_line();
}

bool edit_glyph(Console& console, EditBuffer& buffer, GlyphShape shape, int top, int left) {
  bool changed = false;
  int row = 1;
  int column = 1;
  // A view of the buffer, not a copy: each redraw shows the flips made so far. The buffer must
  // hold at least shape.rows bytes.
  const auto glyph =
      std::span<const std::uint8_t>(buffer).first(static_cast<std::size_t>(shape.rows));
  draw_glyph_box(console, glyph, shape, top, left);
  const auto step_right = [&] {
    if (++column > shape.columns) {
      column = 1;
      if (++row > shape.rows) row = 1;
    }
  };
  for (;;) {
    console.put_char(ESC);
    console.put_text("y5");
    console.move_cursor(top + row, left + column);
    const std::uint8_t code = console.read_key();
    // The flag is cleared here so that the break ends only this edit.
    if (console.ctrl_c_pending != 0) {
      console.ctrl_c_pending = 0;
      draw_glyph_box(console, glyph, shape, top, left);
      console.move_cursor(edit_end_row, 1);
      return false;
    }
    switch (code) {
      case key::ret:
        console.move_cursor(edit_end_row, 1);
        return changed;
      case key::right:
        step_right();
        break;
      case key::left:
        // Left from the first pixel goes to the last one of the bottom row, the reverse of
        // step_right; up and down wrap within their column.
        if (--column < 1) {
          column = shape.columns;
          if (--row < 1) row = shape.rows;
        }
        break;
      case key::up:
        if (--row < 1) row = shape.rows;
        break;
      case key::down:
        if (++row > shape.rows) row = 1;
        break;
      case key::home:
        row = 1;
        column = 1;
        break;
      default:
        // Each key without a case of its own flips the pixel. Flipping it twice restores the bit,
        // but changed stays true.
        buffer[static_cast<std::size_t>(row - 1)] ^= pixel_bit(column);
        console.put_char(ESC);
        console.put_text("x5");
        draw_glyph_box(console, glyph, shape, top, left);
        changed = true;
        step_right();
        break;
    }
  }
}

}  // namespace qv::fonts
