/*
 * Checks the glyph data of the demo image, one byte for each row of dots. Codes, row bytes and
 * area sizes are compared with literal values, and ORing the rows of a glyph tells whether it
 * lights a dot at all. The small font test also builds a combined glyph from two digits.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "demo_exe/demo_image.h"

namespace qv {
namespace {

constexpr std::size_t small_font = 0x12B0;
constexpr std::size_t special_fonts = 0x1493;

TEST(DemoExeFonts, FourteenReplacementsInTheirDeliveredOrder) {
  const test::DemoImage image;
  const auto area = image.area(edat::Area::font_replacements);
  // One leading byte, 14 entries of 10 bytes and the closing code make 142. The ASSERT stops the
  // test here, because the reads below rely on that size.
  ASSERT_EQ(area.size(), 142u);
  EXPECT_EQ(area.front(), 0x00);  // the leading byte
  EXPECT_EQ(area.back(), 0x00);   // the closing code
  std::vector<std::uint8_t> codes;
  // An entry is a code and its nine rows. The last one starts at 131 and ends just before the
  // closing code at 141, which the - 1 keeps out.
  for (std::size_t at = 1; at + 10 <= area.size() - 1; at += 10) codes.push_back(area[at]);
  EXPECT_EQ(codes, (std::vector<std::uint8_t>{0x09, 0x0A, 0x0D, 0x08, 0x15, 0x16, 0x17, 0x18, 0x19,
                                              0xD0, 0xA0, 0xAE, 0x95, 0xD5}));
  // A replacement should show something.
  for (std::size_t at = 1; at + 10 <= area.size() - 1; at += 10) {
    std::uint8_t lit = 0;
    for (std::size_t r = 1; r <= 9; ++r) lit |= area[at + r];
    EXPECT_NE(lit, 0) << "code " << int{area[at]};
  }
}

TEST(DemoExeFonts, SmallFontMakesTheHexGlyphs) {
  const test::DemoImage image;
  EXPECT_EQ(image.bytes(small_font, 5), (std::vector<std::uint8_t>{0x06, 0x09, 0x09, 0x09, 0x06}));
  EXPECT_EQ(image.bytes(small_font + 5, 5),
            (std::vector<std::uint8_t>{0x04, 0x0C, 0x04, 0x04, 0x0E}));
  // The upper half of each row must be clear, since one digit is shifted into it and ORed with
  // another below.
  for (std::uint8_t byte : image.bytes(small_font, 80)) EXPECT_EQ(byte & 0xF0, 0);
  // No two digits look alike.
  for (std::size_t a = 0; a < 16; ++a) {
    for (std::size_t b = a + 1; b < 16; ++b) {
      EXPECT_NE(image.bytes(small_font + 5 * a, 5), image.bytes(small_font + 5 * b, 5))
          << a << " and " << b;
    }
  }
  // The hexadecimal glyph of 0x10: digit 1 above, digit 0 below, sharing row 4.
  const auto digit = [&](std::size_t d, std::size_t r) {
    return image.byte(small_font + 5 * d + r);
  };
  std::vector<std::uint8_t> glyph;
  for (std::size_t r = 0; r < 4; ++r) glyph.push_back(static_cast<std::uint8_t>(digit(1, r) << 4));
  // The shared row holds the last row of digit 1 and the first of digit 0: 0x0E << 4 | 0x06 =
  // 0xE6.
  glyph.push_back(static_cast<std::uint8_t>(digit(1, 4) << 4 | digit(0, 0)));
  for (std::size_t r = 1; r < 5; ++r) glyph.push_back(digit(0, r));
  EXPECT_EQ(glyph,
            (std::vector<std::uint8_t>{0x40, 0xC0, 0x40, 0x40, 0xE6, 0x09, 0x09, 0x09, 0x06}));
}

TEST(DemoExeFonts, SpecialFontsShowSymbolsOnlyInTheirDisplayForms) {
  const test::DemoImage image;
  // The "No Display" forms (indexes 1, 3, 5, 7) are blank, every other one shows something.
  for (std::size_t i = 0; i < 15; ++i) {
    std::uint8_t lit = 0;
    for (std::uint8_t row : image.bytes(special_fonts + 9 * i, 9)) lit |= row;
    const bool no_display = i < 8 && i % 2 == 1;
    // Equality checks both directions: index 3 fails if it lights a dot, index 9 fails if it is
    // blank.
    EXPECT_EQ(lit == 0, no_display) << "special font " << i;
  }
}

TEST(DemoExeFonts, EmptyFontAreasAndAStandardAttributeTable) {
  const test::DemoImage image;
  EXPECT_EQ(image.area(edat::Area::large_fonts).size(), 1u);
  EXPECT_EQ(image.area(edat::Area::auxiliary_fonts).size(), 1u);
  EXPECT_EQ(image.bytes(0xA80, 256), std::vector<std::uint8_t>(256, 0));
}

}  // namespace
}  // namespace qv
