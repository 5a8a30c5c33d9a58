#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

// The console fonts of the Linux console, versions 1 and 2 of their format: only what an import
// of the printable characters needs. Every count and length is checked against the file before
// it is used.
namespace qv::fonts {

inline constexpr std::uint8_t printable_first = 0x20;
inline constexpr std::uint8_t printable_last = 0x7E;
inline constexpr std::size_t printable_count = printable_last - printable_first + 1;  // 95

struct PsfFont {
  int version = 0;  // 1 or 2
  std::size_t width = 0;
  std::size_t height = 0;
  bool unicode_table = false;
  // The glyphs of the codes 0x20 to 0x7E, by the Unicode table when there is one and by position
  // otherwise; nothing for a character the font lacks. Rows of one byte, bit 7 leftmost (only
  // fonts 8 pixels wide are kept this way; others keep the count of glyphs alone).
  std::array<std::optional<std::vector<std::uint8_t>>, printable_count> printable{};
};

// The font in a file's bytes, or what is wrong with them.
std::variant<PsfFont, std::string> read_psf_font(std::span<const std::uint8_t> bytes);

}  // namespace qv::fonts
