/*
 * Chooses one character to stand for a small bitmap. glyph_text() settles the blank glyph first,
 * then compares the glyph with the font at 15 shifts per character and keeps the nearest. If that
 * is not near enough, the glyph is reduced to braille dots or "#".
 */
#include "platform/terminal/glyph_text.h"

#include <array>
#include <bit>
#include <cstdlib>

namespace qv {
namespace {

constexpr int kRows = 9;
constexpr int kMaxShiftX = 1;
constexpr int kMaxShiftY = 2;

int lit_count(const Glyph& glyph) {
  int count = 0;
  for (const std::uint8_t row : glyph) count += std::popcount(row);
  return count;
}

// Row y of the font glyph moved by (dx, dy); pixels moved out are lost, the rest dark.
std::uint8_t shifted_row(const Glyph& glyph, int y, int dx, int dy) {
  // With dy = 2, row 5 shows the font's row 3, and rows 0 and 1 are dark.
  const int source = y - dy;
  if (source < 0 || source >= kRows) return 0;
  const unsigned row = glyph[static_cast<std::size_t>(source)];
  return static_cast<std::uint8_t>(dx >= 0 ? row >> dx : row << -dx);
}

int difference(const Glyph& glyph, const Glyph& font, int dx, int dy) {
  int count = 0;
  for (int y = 0; y < kRows; ++y) {
    count += std::popcount(
        static_cast<unsigned>(glyph[static_cast<std::size_t>(y)] ^ shifted_row(font, y, dx, dy)));
  }
  return count;
}

// Braille dots by position: dot bit for (column 0/1, dot row 0..3).
constexpr std::array<std::array<std::uint8_t, 4>, 2> kBrailleDot{{
    {0x01, 0x02, 0x04, 0x40},
    {0x08, 0x10, 0x20, 0x80},
}};
// Dot row d covers glyph rows from entry d up to, not including, entry d + 1, so the last covers 6
// to 8.
constexpr std::array<int, 5> kDotRowStart{0, 2, 4, 6, 9};

std::uint8_t braille_bits(const Glyph& glyph, int threshold) {
  std::uint8_t bits = 0;
  for (int half = 0; half < 2; ++half) {
    // Bit 7 is the leftmost pixel, so the high four bits are the left half.
    const std::uint8_t mask = half == 0 ? 0xF0 : 0x0F;
    for (int dot = 0; dot < 4; ++dot) {
      int count = 0;
      for (int y = kDotRowStart[static_cast<std::size_t>(dot)];
           y < kDotRowStart[static_cast<std::size_t>(dot) + 1]; ++y) {
        count += std::popcount(static_cast<unsigned>(glyph[static_cast<std::size_t>(y)] & mask));
      }
      if (count >= threshold) {
        bits |= kBrailleDot[static_cast<std::size_t>(half)][static_cast<std::size_t>(dot)];
      }
    }
  }
  return bits;
}

}  // namespace

FontMatch closest_font_character(const Glyph& glyph) {
  FontMatch best;
  int best_score = -1;
  for (int code = ram_font_first + 1; code <= ram_font_last; ++code) {
    const Glyph& font = ram_font_glyph(static_cast<std::uint8_t>(code));
    for (int dy = -kMaxShiftY; dy <= kMaxShiftY; ++dy) {
      for (int dx = -kMaxShiftX; dx <= kMaxShiftX; ++dx) {
        const int distance = difference(glyph, font, dx, dy);
        // The shift counts in the ranking but not in the stored distance: 3 differing pixels at
        // (1, -2) score 6 and lose to 5 unshifted. On a tie the lower code stays, then the shift
        // tried first.
        const int score = distance + std::abs(dx) + std::abs(dy);
        if (best_score < 0 || score < best_score) {
          best_score = score;
          best = {static_cast<std::uint8_t>(code), distance, dx, dy};
        }
      }
    }
  }
  return best;
}

bool recognisable(const Glyph& glyph, const FontMatch& match) {
  // With 12 and 14 lit pixels the total is 26, so a distance of 6 passes (24) and 7 fails (28).
  // Without the test for zero, two blank glyphs would match.
  const int total = lit_count(glyph) + lit_count(ram_font_glyph(match.code));
  return total > 0 && 4 * match.distance <= total;
}

char32_t braille_thumbnail(const Glyph& glyph) {
  std::uint8_t bits = braille_bits(glyph, 2);
  // Scattered single pixels reach no dot's threshold of 2, so a second pass lets one pixel raise a
  // dot.
  if (bits == 0 && lit_count(glyph) > 0) bits = braille_bits(glyph, 1);
  // The dot bits are the offset within the Unicode braille block: both top dots give 0x01 | 0x08,
  // U+2809.
  return U'\u2800' + bits;
}

char32_t glyph_text(const Glyph& glyph, bool utf8) {
  // Must come before the search: a small font mark shifted off the edge could otherwise match a
  // dark glyph.
  if (lit_count(glyph) == 0) return U' ';
  const FontMatch match = closest_font_character(glyph);
  if (recognisable(glyph, match)) return match.code;
  return utf8 ? braille_thumbnail(glyph) : U'#';
}

}  // namespace qv
