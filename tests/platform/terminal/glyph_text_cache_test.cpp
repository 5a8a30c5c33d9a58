#include "platform/terminal/glyph_text_cache.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/terminal/glyph_text.h"

namespace qv {
namespace {

// Glyphs the painter meets: every font and graphics glyph, each also with every one of its
// pixels flipped in turn (a glyph being edited), and random ones, sparse and dense.
std::vector<Glyph> many_glyphs() {
  std::vector<Glyph> glyphs;
  for (int code = ram_font_first; code <= graphics_last + 33; ++code) {
    const Glyph base = code <= ram_font_last ? ram_font_glyph(static_cast<std::uint8_t>(code))
                                             : graphics_glyph(static_cast<std::uint8_t>(code - 33));
    glyphs.push_back(base);
    for (std::size_t row = 0; row < base.size(); ++row) {
      for (int bit = 0; bit < 8; ++bit) {
        Glyph edited = base;
        edited[row] ^= static_cast<std::uint8_t>(1U << bit);
        glyphs.push_back(edited);
      }
    }
  }
  std::mt19937 random(21);
  for (int k = 0; k < 2000; ++k) {
    Glyph g{};
    const auto density = static_cast<unsigned>(k % 4);
    for (auto& row : g) {
      row = static_cast<std::uint8_t>(random());
      for (unsigned d = 0; d < density; ++d) row &= static_cast<std::uint8_t>(random());
    }
    glyphs.push_back(g);
  }
  return glyphs;
}

std::uint64_t digest(const std::vector<char32_t>& texts) {
  std::uint64_t h = 14695981039346656037ULL;
  for (const char32_t c : texts) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

TEST(GlyphTextCache, TheSearchGivesWhatItAlwaysGave) {
  // The digest of the characters the search gave for these glyphs before it was made faster.
  std::vector<char32_t> texts;
  for (const Glyph& g : many_glyphs()) {
    for (const bool utf8 : {false, true}) texts.push_back(glyph_text(g, utf8));
  }
  EXPECT_EQ(texts.size(), 2U * (128U * 73U + 2000U));
  EXPECT_EQ(digest(texts), 12777584843958774026ULL);
}

TEST(GlyphTextCache, GivesTheSearchsCharacterForEveryGlyph) {
  const std::vector<Glyph> glyphs = many_glyphs();
  for (const bool utf8 : {false, true}) {
    GlyphTextCache cache(utf8);
    // Twice over: the second round comes from the cache, past its limit too.
    for (int round = 0; round < 2; ++round) {
      for (const Glyph& g : glyphs) {
        ASSERT_EQ(cache.text(g), glyph_text(g, utf8)) << "round " << round << ", utf8 " << utf8;
      }
    }
    EXPECT_LE(cache.size(), GlyphTextCache::largest);
  }
}

}  // namespace
}  // namespace qv
