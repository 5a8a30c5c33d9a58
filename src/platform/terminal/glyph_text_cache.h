#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/terminal/ram_font.h"

namespace qv {

// The character standing for each glyph (glyph_text), worked out once per glyph bitmap: the
// search behind it compares the glyph with every font character at fifteen shifts, and a screen
// of the font editor asks for the same few glyphs again at every key.
class GlyphTextCache {
 public:
  explicit GlyphTextCache(bool utf8) : utf8_(utf8) {}

  char32_t text(const Glyph& glyph);
  std::size_t size() const { return texts_.size(); }

  // Past this many glyphs (a long pixel-editing session makes a new one at every flip) the cache
  // starts afresh, so that it stays small.
  static constexpr std::size_t largest = 4096;

 private:
  struct Hash {
    std::size_t operator()(const Glyph& glyph) const;
  };

  bool utf8_;
  std::unordered_map<Glyph, char32_t, Hash> texts_;
};

}  // namespace qv
