#include "platform/terminal/glyph_text.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(GlyphText, EveryFontCharacterStandsForItself) {
  for (int code = ram_font_first + 1; code <= ram_font_last; ++code) {
    const Glyph& glyph = ram_font_glyph(static_cast<std::uint8_t>(code));
    for (const bool utf8 : {false, true}) {
      const char32_t shown = glyph_text(glyph, utf8);
      ASSERT_LT(shown, 0x80U) << "code " << code;
      // Characters the font draws alike may stand for each other.
      EXPECT_EQ(ram_font_glyph(static_cast<std::uint8_t>(shown)), glyph) << "code " << code;
    }
  }
}

TEST(GlyphText, EditedLettersAreStillRecognised) {
  for (const char letter : {'A', 'M', 'e', 'Q', '7', '&'}) {
    Glyph glyph = ram_font_glyph(static_cast<std::uint8_t>(letter));
    glyph[8] ^= 0x80;  // a stray pixel
    glyph[3] ^= 0x02;  // and another
    EXPECT_EQ(glyph_text(glyph, false), static_cast<char32_t>(letter)) << letter;
  }
  // Drawn one pixel lower and further right than the font has it.
  Glyph moved{};
  const Glyph& k = ram_font_glyph('k');
  for (std::size_t row = 0; row + 1 < moved.size(); ++row) {
    moved[row + 1] = static_cast<std::uint8_t>(k[row] >> 1);
  }
  EXPECT_EQ(glyph_text(moved, true), U'k');
}

TEST(GlyphText, TheReplacementMarkIsACaret) {
  // What marks a replaced character in the font table: scan lines 1 to 3 of the cell below.
  const Glyph mark{0, 0x08, 0x14, 0x22, 0, 0, 0, 0, 0};
  EXPECT_EQ(glyph_text(mark, false), U'^');
}

TEST(GlyphText, OtherShapesBecomeAThumbnailOrAHash) {
  // The hex glyph of 0x1B: a small "1" upper left, a small "B" lower right.
  const Glyph hex{0x40, 0xC0, 0x40, 0x40, 0xE6, 0x05, 0x06, 0x05, 0x06};
  EXPECT_FALSE(recognisable(hex, closest_font_character(hex)));
  const char32_t thumb = glyph_text(hex, true);
  EXPECT_GE(thumb, U'\u2800');
  EXPECT_LE(thumb, U'\u28FF');
  EXPECT_NE(thumb, U'\u2800');
  EXPECT_EQ(glyph_text(hex, false), U'#');

  const Glyph full{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(braille_thumbnail(full), U'\u28FF');
  // Left half lit: dots 1, 2, 3 and 7.
  const Glyph left{0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0};
  EXPECT_EQ(braille_thumbnail(left), U'\u2847');
  // A single pixel still shows as a dot.
  const Glyph dot{0, 0, 0, 0, 0, 0, 0, 0, 0x01};
  EXPECT_EQ(braille_thumbnail(dot), U'\u2880');

  EXPECT_EQ(glyph_text(Glyph{}, true), U' ');
}

}  // namespace
}  // namespace qv
