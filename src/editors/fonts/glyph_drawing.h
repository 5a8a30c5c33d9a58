#pragma once

#include <cstdint>
#include <span>

#include "console/console.h"
#include "editors/fonts/font_layout.h"

namespace qv::fonts {

// Draws a glyph at actual size into the character cell at text line `line` and byte column
// `column` (both from 0) of all three display planes, with a small caret in the cell one text
// line below when marked. Writes the video control port first.
void draw_cell(Console& console, std::span<const std::uint8_t> glyph, int line, int column,
               bool marked);

// Clears the screen and draws the 256 glyphs as 8 lines of 32 on every other text line and byte
// column, each with its mark; leaves the cursor at row 17, column 1.
void show_font_table(Console& console, const WorkingFontTable& table, const CharMarks& marks);

// A glyph shape: 9 x 8, 18 x 8 or 5 x 4 (the small digits, in the upper four bits).
struct GlyphShape {
  int rows = 9;
  int columns = 8;
};
inline constexpr GlyphShape standard_shape{9, 8};
inline constexpr GlyphShape large_shape{18, 8};
inline constexpr GlyphShape small_shape{5, 4};

// The enlarged box, one screen position per pixel, its top-left corner at screen row `top`,
// column `left` (from 1), and the glyph at actual size in the cell just below it.
void draw_glyph_box(Console& console, std::span<const std::uint8_t> glyph, GlyphShape shape,
                    int top, int left);

// The pixel editor on the edit buffer; true when a pixel was flipped (a break reports false
// although its flips stay in the buffer).
bool edit_glyph(Console& console, EditBuffer& buffer, GlyphShape shape, int top, int left);

}  // namespace qv::fonts
