/*
 * Checks the built-in bitmap fonts by rule instead of against stored pictures: the table's size
 * and order, blank and unique glyphs, common letter heights, and box and area pieces that join at
 * their edges. Text and graphics glyphs have nine rows of eight pixels, with the highest bit at
 * the left; the cell forms stretch to 16 scan lines and are checked beside them.
 */
#include "platform/terminal/ram_font.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace qv {
namespace {

bool any_pixels(const Glyph& glyph) {
  for (auto row : glyph) {
    if (row != 0) return true;
  }
  return false;
}

// Keeps the code as one raw character, which makes failure messages name the glyph.
std::string name_of(std::uint8_t code) {
  return std::string(1, static_cast<char>(code));
}

TEST(RamFont, HoldsNinetyFiveGlyphsOfNineBytesInCodeOrder) {
  // 95 glyphs of 9 bytes are 855, so the table has no padding or extra entry.
  EXPECT_EQ(sizeof(ram_font()), 855u);
  for (int code = ram_font_first; code <= ram_font_last; ++code) {
    // Addresses are compared, not contents: the lookup must return the table's own entry, at the
    // code less 0x20.
    EXPECT_EQ(&ram_font_glyph(static_cast<std::uint8_t>(code)), &ram_font()[code - 0x20]);
  }
}

TEST(RamFont, EveryPrintableGlyphIsLitAndUniqueAndBlankIsBlank) {
  EXPECT_FALSE(any_pixels(ram_font_glyph(' ')));
  std::set<Glyph> seen;
  for (int code = '!'; code <= ram_font_last; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    EXPECT_TRUE(any_pixels(ram_font_glyph(c))) << name_of(c);
    // insert reports false when an equal glyph is already in the set, which is how a repeat is
    // found.
    EXPECT_TRUE(seen.insert(ram_font_glyph(c)).second) << name_of(c) << " repeats a glyph";
  }
}

TEST(RamFont, CodesOutsideThePrintableRangeAreBlank) {
  // 0x1F and 0x7F lie just outside the range on either side. 0xC1 is "A" with the top bit set, so
  // a lookup that dropped that bit would fail here.
  for (int code : {0x00, 0x0D, 0x1F, 0x7F, 0x80, 0xC1, 0xFF}) {
    EXPECT_FALSE(any_pixels(ram_font_glyph(static_cast<std::uint8_t>(code)))) << code;
    EXPECT_FALSE(any_pixels(graphics_glyph(static_cast<std::uint8_t>(code)))) << code;
  }
}

TEST(RamFont, RightmostColumnIsAlwaysSpacing) {
  for (int code = ram_font_first; code <= ram_font_last; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    // Bit 0 is the rightmost pixel; while it stays clear, letters set side by side do not touch.
    for (auto row : ram_font_glyph(c)) EXPECT_EQ(row & 1, 0) << name_of(c);
  }
}

// Capitals, digits and tall lower-case letters stand on one baseline at row 6 and reach row 0;
// only the descending letters go below it; x-height letters start at row 2.
TEST(RamFont, LettersShareBaselineCapHeightAndXHeight) {
  auto rows_lit = [](std::uint8_t c) {
    // The set is sorted, so its first entry is the highest lit row and its last the lowest.
    std::set<int> rows;
    const Glyph& glyph = ram_font_glyph(c);
    for (int row = 0; row < 9; ++row) {
      if (glyph[static_cast<std::size_t>(row)] != 0) rows.insert(row);
    }
    return rows;
  };
  const std::string_view descending = "gjpqy";
  const std::string_view tall = "bdfhklt";
  for (int code = 0x21; code <= 0x7E; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    const bool capital = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    const bool lower = c >= 'a' && c <= 'z';
    if (!capital && !lower) continue;
    const auto rows = rows_lit(c);
    const bool descends = descending.find(static_cast<char>(c)) != std::string_view::npos;
    // Works in both directions: g, j, p, q and y must reach row 7 or 8, and the other letters and
    // the digits must not.
    EXPECT_EQ(rows.contains(7) || rows.contains(8), descends) << name_of(c);
    if (!descends) {
      EXPECT_EQ(*rows.rbegin(), 6) << name_of(c);
    }
    if (capital || tall.find(static_cast<char>(c)) != std::string_view::npos) {
      EXPECT_EQ(*rows.begin(), 0) << name_of(c);
    } else if (c != 'i' && c != 'j') {
      EXPECT_EQ(*rows.begin(), 2) << name_of(c);
    }
  }
}

TEST(GraphicsGlyphs, AreLitAndUniqueAndLeaveLowerCodesAlone) {
  std::set<Glyph> seen;
  std::set<CellGlyph> seen_cells;
  for (int code = graphics_first; code <= graphics_last; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    EXPECT_TRUE(any_pixels(graphics_glyph(c))) << name_of(c);
    // A graphics code that fell back to the text font would be lit and perhaps unique too, so the
    // difference is checked by itself.
    EXPECT_NE(graphics_glyph(c), ram_font_glyph(c)) << name_of(c);
    EXPECT_TRUE(seen.insert(graphics_glyph(c)).second) << name_of(c);
    EXPECT_TRUE(seen_cells.insert(graphics_cell_glyph(c)).second) << name_of(c);
  }
  // Below the graphics range both forms must fall back to the text font; "]" is 0x5D, right before
  // "^".
  for (std::uint8_t c : {' ', 'A', ']'}) {
    EXPECT_EQ(graphics_glyph(c), ram_font_glyph(c));
    EXPECT_EQ(graphics_cell_glyph(c), text_cell_glyph(c));
  }
}

TEST(GraphicsGlyphs, TextCellFormKeepsTheGlyphInRowsZeroToEight) {
  const CellGlyph cell = text_cell_glyph('g');
  for (std::size_t row = 0; row < cell_height; ++row) {
    EXPECT_EQ(cell[row], row < 9 ? ram_font_glyph('g')[row] : 0) << row;
  }
}

// Box pieces meet their neighbours only if every arm reaches the edge of the glyph on the same
// line: column 3 for the vertical arms, row 4 for the horizontal ones, and in the cell form the
// vertical arms run to scan line 15 so that boxes join across text lines.
TEST(GraphicsGlyphs, BoxPiecesReachTheEdgesTheyJoin) {
  struct Piece {
    char code;
    bool up, down, left, right;
  };
  // The flags name the arms that leave the centre: "c" goes down and left, which makes it the
  // upper right corner of a box.
  const Piece pieces[] = {
      {'`', true, true, false, false}, {'a', false, false, true, true},
      {'b', true, true, true, true},   {'c', false, true, true, false},
      {'d', true, false, true, false}, {'e', true, false, false, true},
      {'f', false, true, false, true}, {'s', false, true, true, true},
      {'t', true, true, true, false},  {'u', true, false, true, true},
      {'v', true, true, false, true},
  };
  auto lit = [](std::uint8_t row_bits, int column) { return (row_bits & (0x80 >> column)) != 0; };
  for (const Piece& piece : pieces) {
    const auto c = static_cast<std::uint8_t>(piece.code);
    const Glyph& glyph = graphics_glyph(c);
    const CellGlyph cell = graphics_cell_glyph(c);
    EXPECT_EQ(lit(glyph[0], 3), piece.up) << piece.code;
    EXPECT_EQ(lit(glyph[8], 3), piece.down) << piece.code;
    EXPECT_EQ(lit(cell[0], 3), piece.up) << piece.code;
    EXPECT_EQ(lit(cell[15], 3), piece.down) << piece.code;
    for (std::size_t row : {std::size_t{9}, std::size_t{12}}) {
      // Below the nine-row glyph only the downward arm may be lit: column 3 alone is 0x80 >> 3 =
      // 0x10. A gap here would break vertical lines between text rows.
      EXPECT_EQ(cell[row], piece.down ? 0x10 : 0) << piece.code << " scan line " << row;
    }
    for (const std::uint8_t row : {glyph[4], cell[4]}) {
      EXPECT_EQ(lit(row, 0), piece.left) << piece.code;
      EXPECT_EQ(lit(row, 7), piece.right) << piece.code;
    }
  }
}

TEST(GraphicsGlyphs, AreaFillsCoverTheWholeCell) {
  const CellGlyph stipple = graphics_cell_glyph('i');
  for (std::size_t row = 0; row < cell_height; ++row) {
    EXPECT_EQ(stipple[row] ^ stipple[(row + 1) % cell_height], 0xFF) << row;  // tiles seamlessly
  }
  const CellGlyph right_half = graphics_cell_glyph('q');
  const CellGlyph upper_half = graphics_cell_glyph('p');
  for (std::size_t row = 0; row < cell_height; ++row) {
    // 0x0F lights the right four of eight columns; the upper half fills 8 of the 16 scan lines.
    EXPECT_EQ(right_half[row], 0x0F) << row;
    EXPECT_EQ(upper_half[row], row < 8 ? 0xFF : 0) << row;
    EXPECT_EQ(graphics_cell_glyph('|')[row], 0x80) << row;
  }
  EXPECT_EQ(graphics_cell_glyph('z')[0], 0xFF);
  EXPECT_EQ(graphics_cell_glyph('{')[15], 0xFF);
  EXPECT_EQ(graphics_glyph('{')[8], 0xFF);
}

}  // namespace
}  // namespace qv
