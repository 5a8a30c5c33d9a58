#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qv {

// A character as the screen hardware draws it: 8 x 9 pixels, one byte per pixel row, top row
// first, bit 7 the leftmost pixel, a 1 bit lit.
using Glyph = std::array<std::uint8_t, 9>;

// A character cell of the display is 16 scan lines tall; text uses scan lines 0 to 8 and leaves
// the rest dark. Box-drawing characters need the whole cell so that boxes join across lines.
inline constexpr std::size_t cell_height = 16;
using CellGlyph = std::array<std::uint8_t, cell_height>;

inline constexpr std::uint8_t ram_font_first = 0x20;
inline constexpr std::uint8_t ram_font_last = 0x7E;
inline constexpr std::size_t ram_font_count = ram_font_last - ram_font_first + 1;  // 95

// The font the system currently uses on the screen for the printable codes 0x20 to 0x7E, in code
// order (855 bytes): the system's own design. Capitals and ascenders stand in rows 0 to 6 on a
// baseline at row 6, descenders take rows 7 and 8, and column 7 is always dark so that
// neighbouring characters never touch.
const std::array<Glyph, ram_font_count>& ram_font();
// The glyph of one code; codes outside 0x20 to 0x7E have a blank glyph.
const Glyph& ram_font_glyph(std::uint8_t code);

// The graphics character set, shown for 0x5E to 0x7E while graphics mode (ESC F) is on.
inline constexpr std::uint8_t graphics_first = 0x5E;
inline constexpr std::uint8_t graphics_last = 0x7E;
inline constexpr std::size_t graphics_count = graphics_last - graphics_first + 1;  // 33

// A graphics character in the 8 x 9 glyph form. Lines run through the middle (column 3, row 4)
// and reach the glyph's edges, column 7 included, so that neighbouring pieces join. Codes below
// 0x5E give their ordinary glyph, since graphics mode leaves them unchanged; codes outside 0x20 to
// 0x7E give a blank glyph.
const Glyph& graphics_glyph(std::uint8_t code);

// A graphics character filling a whole 8 x 16 display cell. Vertical lines, edges, blocks,
// triangles, diagonals and the stipple span all 16 scan lines so that they meet the cells above
// and below; horizontal lines stay on row 4, the middle of the text rows, so that a box drawn
// around text is as far above the text as below it. The symbols (bullet, plus/minus, arrows,
// division sign, pilcrow) sit in rows 0 to 8 like text. Codes below 0x5E give their ordinary
// text cell.
CellGlyph graphics_cell_glyph(std::uint8_t code);

// Text glyph in cell form: rows 0 to 8, the rest dark.
CellGlyph text_cell_glyph(std::uint8_t code);

}  // namespace qv
