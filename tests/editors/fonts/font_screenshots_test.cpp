#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editors/fonts/font_fixture.h"
#include "platform/device/key_codes.h"
#include "platform/terminal/screenshot.h"
#include "shell/program.h"

namespace qv {
namespace {

using namespace test::fonts;
using test::Scenario;

constexpr Rgb white{0xFF, 0xFF, 0xFF};

// A PNG read back: 640 x 400 RGB, or empty when it cannot be read.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  Rgb at(int x, int y) const {
    const auto i = static_cast<std::size_t>((y * width + x) * 3);
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
  // The pixels of a character cell (rows and columns from 1) in one colour, as glyph rows.
  CellGlyph cell(int row, int column, Rgb colour) const {
    CellGlyph bits{};
    for (int scan = 0; scan < 16; ++scan) {
      for (int x = 0; x < 8; ++x) {
        if (at((column - 1) * 8 + x, (row - 1) * 16 + scan) == colour) {
          bits[static_cast<std::size_t>(scan)] |= static_cast<std::uint8_t>(0x80 >> x);
        }
      }
    }
    return bits;
  }
};

Decoded decode(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Decoded d;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return d;
  image.format = PNG_FORMAT_RGB;
  d.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr) == 0) return {};
  d.width = static_cast<int>(image.width);
  d.height = static_cast<int>(image.height);
  return d;
}

// Writes the screen at scripted key n into screens/<name>.png for a person to look at, and
// reads it back.
Decoded shoot(Scenario& s, std::size_t n, const std::string& name) {
  std::filesystem::create_directories("screens");
  const std::string path = "screens/" + name + ".png";
  EXPECT_TRUE(write_screenshot_png(s.at_key(n), s.device().display_at_key(n), path));
  return decode(path);
}

CellGlyph as_cell(const Glyph& g) {
  CellGlyph c{};
  std::copy(g.begin(), g.end(), c.begin());
  return c;
}

TEST(FontScreenshots, StandardFontTable) {
  Scenario s;
  s.device().keep_displays(true);
  s.start().key(key::f(4)).key(key::f(0)).keys("x").key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  const Decoded shot = shoot(s, 3, "fonts_standard_table");
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 400);
  // 'A' (0x41) at screen row 5, column 3, white, unmarked; the TAB replacement (0x09) at row 1,
  // column 19 with its caret in the cell below.
  EXPECT_EQ(shot.cell(5, 3, white), as_cell(ram_font_glyph('A')));
  EXPECT_EQ(shot.cell(6, 3, white), CellGlyph{});
  const Bytes list = area_of(s, s.original(), edat::Area::font_replacements);
  CellGlyph tab{};
  std::copy_n(list.begin() + 2, 9, tab.begin());
  EXPECT_EQ(shot.cell(1, 19, white), tab);
  EXPECT_EQ(shot.cell(2, 19, white), (CellGlyph{0, 0x08, 0x14, 0x22}));
  // The prompt is console text, in its own colour.
  EXPECT_EQ(shot.cell(19, 1, screenshot_text_colour), text_cell_glyph('P'));
}

TEST(FontScreenshots, PixelEditor) {
  Scenario s;
  s.device().keep_displays(true);
  s.start().key(key::f(4)).key(key::f(1)).keys("A").keys("x").key(key::ret).keys("n");
  s.key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  const Decoded shot = shoot(s, 5, "fonts_pixel_editor");
  ASSERT_EQ(shot.width, 640);
  Glyph edited = ram_font_glyph('A');
  edited[0] ^= 0x80;
  // The New Font box starts at column 50; its glyph at actual size sits below it at column 55.
  EXPECT_EQ(shot.cell(12, 55, white), as_cell(edited));
  EXPECT_EQ(shot.cell(12, 25, white), as_cell(ram_font_glyph('A')));
  // Box corners and pixels are graphics characters in the text colour.
  EXPECT_EQ(shot.cell(1, 50, screenshot_text_colour), graphics_cell_glyph('f'));
  EXPECT_EQ(shot.cell(2, 51, screenshot_text_colour), graphics_cell_glyph('^'));
  EXPECT_EQ(shot.cell(2, 36, screenshot_text_colour), CellGlyph{}) << "no replacement box";
}

TEST(FontScreenshots, AttributeGrid) {
  Scenario s;
  s.device().keep_displays(true);
  s.start().key(key::f(4)).key(key::f(0)).keys("x").key(key::f(10)).key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  const Decoded shot = shoot(s, 5, "fonts_attribute_grid");
  ASSERT_EQ(shot.width, 640);
  // Entry 9 is selected: the arrow marker at row 4, column 54, then " 0".
  EXPECT_EQ(shot.cell(4, 54, screenshot_text_colour), graphics_cell_glyph('h'));
  EXPECT_EQ(shot.cell(4, 56, screenshot_text_colour), text_cell_glyph('0'));
  EXPECT_EQ(shot.cell(4, 48, screenshot_text_colour), CellGlyph{}) << "entry 7 is not selected";
  EXPECT_EQ(shot.cell(3, 26, screenshot_text_colour), graphics_cell_glyph('f'));
  EXPECT_EQ(shot.cell(4, 1, screenshot_text_colour), text_cell_glyph('F'));
  // The table's glyphs were cleared by the screen clear: nothing white is left.
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(shot.cell(row, column, white), CellGlyph{}) << row << "," << column;
    }
  }
}

}  // namespace
}  // namespace qv
