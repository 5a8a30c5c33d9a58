#include "platform/terminal/glyph_text.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace qv {
namespace {

constexpr int kRows = 9;
constexpr int kMaxShiftX = 1;
constexpr int kMaxShiftY = 2;

// Lit pixels of a row, by table: on the baseline instruction set std::popcount is a library call,
// and the search below counts some twelve thousand rows a glyph.
constexpr std::array<std::uint8_t, 256> kLitInRow = [] {
  std::array<std::uint8_t, 256> counts{};
  for (std::size_t row = 1; row < counts.size(); ++row) {
    counts[row] = static_cast<std::uint8_t>(counts[row / 2] + (row & 1U));
  }
  return counts;
}();

int lit_in(unsigned row) {
  return kLitInRow[row & 0xFFU];
}

int lit_count(const Glyph& glyph) {
  int count = 0;
  for (const std::uint8_t row : glyph) count += lit_in(row);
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

// Rows 0 to 7 of a glyph as one word, row y in byte y, and row 8 apart.
struct PackedGlyph {
  std::uint64_t rows = 0;
  std::uint8_t last = 0;
};

PackedGlyph packed(const Glyph& glyph) {
  PackedGlyph p;
  for (std::size_t y = 0; y + 1 < glyph.size(); ++y) {
    p.rows |= static_cast<std::uint64_t>(glyph[y]) << (8 * y);
  }
  p.last = glyph[kRows - 1];
  return p;
}

// Lit bits of a word, by halves, quarters and nibbles: no table and no library call.
int lit_in_word(std::uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555ULL;
  x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

// One font character at one shift, as the search compares it.
struct Candidate {
  PackedGlyph glyph;
  std::uint8_t code = 0;
  std::int8_t dx = 0;
  std::int8_t dy = 0;
  std::uint8_t cost = 0;  // the shift's own cost, |dx| + |dy|
  std::uint8_t lit = 0;   // lit pixels of the shifted glyph
};

// Every font character at every shift, in the order the search has always tried them: by code,
// then row shift, then column shift. Worked out once; the font never changes.
const std::vector<Candidate>& candidates() {
  static const std::vector<Candidate> all = [] {
    std::vector<Candidate> list;
    for (int code = ram_font_first + 1; code <= ram_font_last; ++code) {
      const Glyph& font = ram_font_glyph(static_cast<std::uint8_t>(code));
      for (int dy = -kMaxShiftY; dy <= kMaxShiftY; ++dy) {
        for (int dx = -kMaxShiftX; dx <= kMaxShiftX; ++dx) {
          Glyph moved{};
          for (int y = 0; y < kRows; ++y) {
            moved[static_cast<std::size_t>(y)] = shifted_row(font, y, dx, dy);
          }
          list.push_back({packed(moved), static_cast<std::uint8_t>(code),
                          static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy),
                          static_cast<std::uint8_t>(std::abs(dx) + std::abs(dy)),
                          static_cast<std::uint8_t>(lit_count(moved))});
        }
      }
    }
    return list;
  }();
  return all;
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
    const std::uint8_t mask = half == 0 ? 0xF0 : 0x0F;
    for (int dot = 0; dot < 4; ++dot) {
      int count = 0;
      for (int y = kDotRowStart[static_cast<std::size_t>(dot)];
           y < kDotRowStart[static_cast<std::size_t>(dot) + 1]; ++y) {
        count += lit_in(static_cast<unsigned>(glyph[static_cast<std::size_t>(y)] & mask));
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
  const PackedGlyph g = packed(glyph);
  const int lit = lit_count(glyph);
  FontMatch best;
  int best_score = -1;
  for (const Candidate& c : candidates()) {
    // The pixels that differ are at least the difference of the lit counts, so a candidate
    // that cannot score lower than the best so far needs no counting; ties keep the first.
    if (best_score >= 0 && std::abs(lit - c.lit) + c.cost >= best_score) continue;
    const int distance =
        lit_in_word(g.rows ^ c.glyph.rows) + lit_in(static_cast<unsigned>(g.last ^ c.glyph.last));
    const int score = distance + c.cost;
    if (best_score < 0 || score < best_score) {
      best_score = score;
      best = {c.code, distance, c.dx, c.dy};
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
