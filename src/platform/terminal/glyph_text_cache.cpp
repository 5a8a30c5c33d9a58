/*
 * Remembers the character chosen for each glyph bitmap, so that glyph_text runs only on a miss.
 */
#include "platform/terminal/glyph_text_cache.h"

#include "platform/terminal/glyph_text.h"

namespace qv {

std::size_t GlyphTextCache::Hash::operator()(const Glyph& glyph) const {
  std::uint64_t h = 14695981039346656037ULL;
  for (const std::uint8_t row : glyph) {
    h ^= row;
    h *= 1099511628211ULL;
  }
  return static_cast<std::size_t>(h);
}

char32_t GlyphTextCache::text(const Glyph& glyph) {
  if (const auto found = texts_.find(glyph); found != texts_.end()) return found->second;
  // Emptied before the insertion, so the map never holds more than 4096 glyphs.
  if (texts_.size() >= largest) texts_.clear();
  const char32_t shown = glyph_text(glyph, utf8_);
  texts_.emplace(glyph, shown);
  return shown;
}

}  // namespace qv
