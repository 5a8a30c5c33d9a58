#pragma once

#include <cstddef>
#include <cstdint>

#include "console/numbers.h"

// The word processor's five screen layouts: records of ten bytes, one after another. Each gives
// the text window (its first line and its number of lines) and the line of every single line.
namespace qv::display {

inline constexpr std::uint16_t layouts_offset = 0x3EA;  // in EDAT
inline constexpr std::uint16_t record_length = 10;
inline constexpr int layout_count = 5;  // main screen, SPLIT 1 and 2, SPLIT1 1 and 2

constexpr std::uint16_t record_offset(int layout) {
  return static_cast<std::uint16_t>(layouts_offset + layout * record_length);
}

// Places within a record. Bytes 0 and 1 are the word processor's alone and are never touched.
inline constexpr std::uint16_t first_line_at = 2;
inline constexpr std::uint16_t line_count_at = 3;
inline constexpr std::uint16_t separator1_line_at = 4;
inline constexpr std::uint16_t error_line_at = 5;
inline constexpr std::uint16_t command_line_at = 6;
inline constexpr std::uint16_t separator2_line_at = 7;
inline constexpr std::uint16_t status_line_at = 8;
inline constexpr std::uint16_t separator3_line_at = 9;

inline constexpr std::uint8_t lowest_line = 1;
inline constexpr std::uint8_t highest_line = 25;
// A single line that is not shown; 0 is entered for it.
inline constexpr std::uint8_t line_off = 0xFF;

// Screen line n (1 to 25) is stored as (n - 1) x 9; 0 stands for "not shown".
constexpr std::uint8_t line_code(std::uint8_t line) {
  if (line == 0) return line_off;
  return times_nine_byte(static_cast<std::uint8_t>(line - 1));
}

// The line a stored code stands for: 0 for "not shown", otherwise the code's ninth part plus 1.
// Codes that are no multiple of 9, or lie beyond line 25, come back as what they divide to; the
// page shows everything outside 1 to 25 as "Off".
constexpr std::uint8_t shown_line(std::uint8_t code) {
  const NineDivision division = div_nine(code);
  if (division.quotient == line_off) return 0;
  return static_cast<std::uint8_t>(division.quotient + 1);
}

static_assert(line_code(1) == 0 && line_code(25) == 0xD8 && line_code(0) == line_off);
static_assert(shown_line(0x90) == 17 && shown_line(10) == 2 && shown_line(line_off) == 0);

}  // namespace qv::display
