#pragma once

#include <cstdint>

// Colour pairs and where they lie. A colour code has three bits: blue (bit 0), red (bit 1) and
// green (bit 2). A pair holds the foreground in bits 0 to 2 and the background in bits 4 to 6;
// bits 3 and 7 mean nothing and a stored pair has them clear.
namespace qv::colours {

inline constexpr std::uint16_t main_colors_offset = 0x7C;
inline constexpr std::uint16_t second_screen_colors_offset = 0x10E;
inline constexpr std::uint16_t use_entry_colors_offset = 0x1409;
inline constexpr std::uint16_t split_same_colors_offset = 0x140A;

// Entries F0 to F7 of each set; the first three (display, status, command) take only pairs
// whose background is made of the foreground's own components.
inline constexpr int entry_count = 8;
inline constexpr int restricted_entries = 3;

inline constexpr std::uint8_t black = 0;
inline constexpr std::uint8_t white = 7;

constexpr std::uint8_t foreground(std::uint8_t pair) {
  return pair & 0x07;
}
constexpr std::uint8_t background(std::uint8_t pair) {
  return (pair >> 4) & 0x07;
}
constexpr std::uint8_t make_pair(std::uint8_t fore, std::uint8_t back) {
  return static_cast<std::uint8_t>(back * 16 + fore);
}

// Restricted entries: never a black foreground.
constexpr bool restricted_foreground_ok(std::uint8_t digit) {
  return digit >= 1 && digit <= white;
}
// Blue, red and green have no component but themselves, so their background can only be black
// and is not asked for.
constexpr bool background_implied(std::uint8_t fore) {
  return fore == 1 || fore == 2 || fore == 4;
}
// Black passes as well, though it is not offered.
constexpr bool restricted_background_ok(std::uint8_t fore, std::uint8_t digit) {
  return digit != fore && (digit & ~fore) == 0;
}

constexpr bool full_foreground_ok(std::uint8_t digit) {
  return digit <= white;
}
constexpr bool full_background_ok(std::uint8_t fore, std::uint8_t digit) {
  return digit <= white && digit != fore;
}

// Whether entry k (0 to 7) of a set may hold the pair, by the rules the pages ask with: what a
// page can store, and nothing else.
constexpr bool pair_acceptable(int entry, std::uint8_t pair) {
  if ((pair & 0x88) != 0) return false;
  const std::uint8_t fore = foreground(pair);
  const std::uint8_t back = background(pair);
  if (entry < restricted_entries) {
    if (!restricted_foreground_ok(fore)) return false;
    return background_implied(fore) ? back == black : restricted_background_ok(fore, back);
  }
  return full_foreground_ok(fore) && full_background_ok(fore, back);
}

}  // namespace qv::colours
