#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editors/fonts/font_fixture.h"
#include "platform/device/key_codes.h"
#include "platform/terminal/screenshot.h"
#include "shell/program.h"
#include "support/png_reader.h"

namespace qv {
namespace {

using namespace test::fonts;
using test::Scenario;

constexpr Rgb white{0xFF, 0xFF, 0xFF};

// The pixels of a character cell (rows and columns from 1) in one colour, as glyph rows.
CellGlyph cell_in(const test::DecodedPng& png, int row, int column, Rgb colour) {
  CellGlyph bits{};
  for (int scan = 0; scan < 16; ++scan) {
    for (int x = 0; x < 8; ++x) {
      const auto i = static_cast<std::size_t>(
          (((row - 1) * 16 + scan) * png.width + (column - 1) * 8 + x) * 3);
      if (Rgb{png.rgb[i], png.rgb[i + 1], png.rgb[i + 2]} == colour) {
        bits[static_cast<std::size_t>(scan)] |= static_cast<std::uint8_t>(0x80 >> x);
      }
    }
  }
  return bits;
}

// Writes the screen at a checkpoint into screens/<name>.png for a person to look at, and reads
// it back.
test::DecodedPng shoot(Scenario& s, const std::string& checkpoint, const std::string& name) {
  std::filesystem::create_directories("screens");
  const std::string path = "screens/" + name + ".png";
  EXPECT_TRUE(write_screenshot_png(s.at(checkpoint), s.display_at(checkpoint), path));
  auto png = test::read_png(path);
  if (!png || png->width != 640 || png->height != 400) {
    ADD_FAILURE() << path << " does not read back as a 640 x 400 picture";
    return {640, 400, std::vector<std::uint8_t>(640 * 400 * 3)};
  }
  return *png;
}

CellGlyph as_cell(const Glyph& g) {
  CellGlyph c{};
  std::copy(g.begin(), g.end(), c.begin());
  return c;
}

TEST(FontScreenshots, StandardFontTable) {
  Scenario s;
  s.device().keep_displays(true);
  s.start().key(key::f(4)).key(key::f(0)).mark("table").keys("x").key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  const test::DecodedPng shot = shoot(s, "table", "fonts_standard_table");
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 400);
  // 'A' (0x41) at screen row 5, column 3, white, unmarked; the TAB replacement (0x09) at row 1,
  // column 19 with its caret in the cell below.
  EXPECT_EQ(cell_in(shot, 5, 3, white), as_cell(ram_font_glyph('A')));
  EXPECT_EQ(cell_in(shot, 6, 3, white), CellGlyph{});
  const Bytes list = area_of(s, s.original(), edat::Area::font_replacements);
  CellGlyph tab{};
  std::copy_n(list.begin() + 2, 9, tab.begin());
  EXPECT_EQ(cell_in(shot, 1, 19, white), tab);
  EXPECT_EQ(cell_in(shot, 2, 19, white), (CellGlyph{0, 0x08, 0x14, 0x22}));
  // The prompt is console text, in its own colour.
  EXPECT_EQ(cell_in(shot, 19, 1, screenshot_text_colour), text_cell_glyph('P'));
}

TEST(FontScreenshots, PixelEditor) {
  Scenario s;
  s.device().keep_displays(true);
  s.start().key(key::f(4)).key(key::f(1)).keys("A").keys("x").mark("flipped").key(key::ret);
  s.keys("n").key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  const test::DecodedPng shot = shoot(s, "flipped", "fonts_pixel_editor");
  ASSERT_EQ(shot.width, 640);
  Glyph edited = ram_font_glyph('A');
  edited[0] ^= 0x80;
  // The New Font box starts at column 50; its glyph at actual size sits below it at column 55.
  EXPECT_EQ(cell_in(shot, 12, 55, white), as_cell(edited));
  EXPECT_EQ(cell_in(shot, 12, 25, white), as_cell(ram_font_glyph('A')));
  // Box corners and pixels are graphics characters in the text colour.
  EXPECT_EQ(cell_in(shot, 1, 50, screenshot_text_colour), graphics_cell_glyph('f'));
  EXPECT_EQ(cell_in(shot, 2, 51, screenshot_text_colour), graphics_cell_glyph('^'));
  EXPECT_EQ(cell_in(shot, 2, 36, screenshot_text_colour), CellGlyph{}) << "no replacement box";
}

TEST(FontScreenshots, AttributeGrid) {
  Scenario s;
  s.device().keep_displays(true);
  s.start().key(key::f(4)).key(key::f(0)).keys("x").key(key::f(10)).mark("grid");
  s.key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  const test::DecodedPng shot = shoot(s, "grid", "fonts_attribute_grid");
  ASSERT_EQ(shot.width, 640);
  // Entry 9 is selected: the arrow marker at row 4, column 54, then " 0".
  EXPECT_EQ(cell_in(shot, 4, 54, screenshot_text_colour), graphics_cell_glyph('h'));
  EXPECT_EQ(cell_in(shot, 4, 56, screenshot_text_colour), text_cell_glyph('0'));
  EXPECT_EQ(cell_in(shot, 4, 48, screenshot_text_colour), CellGlyph{}) << "entry 7 is not selected";
  EXPECT_EQ(cell_in(shot, 3, 26, screenshot_text_colour), graphics_cell_glyph('f'));
  EXPECT_EQ(cell_in(shot, 4, 1, screenshot_text_colour), text_cell_glyph('F'));
  // The table's glyphs were cleared by the screen clear: nothing white is left.
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(cell_in(shot, row, column, white), CellGlyph{}) << row << "," << column;
    }
  }
}

}  // namespace
}  // namespace qv
