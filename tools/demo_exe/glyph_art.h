#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Glyphs are written as pictures, one string per pixel row, '#' lit and '.' dark, leftmost
// pixel first; a row of n characters gives the n low bits of its byte, so an 8-wide row fills
// bits 7 to 0 and a 4-wide digit row bits 3 to 0.
namespace qv::demo {

constexpr std::uint8_t row_bits(std::string_view row) {
  unsigned bits = 0;
  for (char c : row) bits = (bits << 1) | (c == '#' ? 1u : 0u);
  return static_cast<std::uint8_t>(bits);
}

template <std::size_t Rows>
constexpr std::array<std::uint8_t, Rows> glyph_rows(const std::array<std::string_view, Rows>& art) {
  std::array<std::uint8_t, Rows> bytes{};
  for (std::size_t r = 0; r < Rows; ++r) bytes[r] = row_bits(art[r]);
  return bytes;
}

using Glyph = std::array<std::uint8_t, 9>;
using GlyphArt = std::array<std::string_view, 9>;

constexpr Glyph glyph(const GlyphArt& art) {
  return glyph_rows<9>(art);
}

}  // namespace qv::demo
