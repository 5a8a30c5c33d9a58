#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"

namespace qv {

// Numbers are shown by overwriting a run of "X" place-holders inside a text before the text is
// written. Every routine here takes the position of the field's first character, writes exactly
// as many characters as it says, and gives the position just behind them, so fields that follow
// one another can be filled in a chain.

// Where the nth run of "X" in a text begins (runs counted from 0), or npos. An "X" inside a word
// counts as a run of its own, so texts that hold one pick their field with nth. Filling a field
// removes its run and moves the later ones up: look fields up in the template (or in a fresh
// copy of it) before filling any of them.
constexpr std::size_t field_offset(std::string_view text, std::size_t nth = 0) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != 'X' || (i > 0 && text[i - 1] == 'X')) continue;
    if (run == nth) return i;
    ++run;
  }
  return std::string_view::npos;
}

// The first character of the nth run of "X" in a text. A text without that run is a fault of the
// program and stops it.
char* field(std::span<char> text, std::size_t nth = 0);
inline char* field(std::string& text, std::size_t nth = 0) {
  return field(std::span<char>(text.data(), text.size()), nth);
}

// The width lowest decimal digits of value with leading zeros; then mode 0 keeps every zero,
// mode 1 blanks leading zeros but never the last position, mode 2 and above blank them all.
char* format_number(std::uint16_t value, int width, int mode, char* field);

// 1 to 5, the number of decimal digits of value.
int count_digits(std::uint16_t value);

struct DigitsWritten {
  char* next = nullptr;
  int left_over = 0;  // the positions of a 5-position field the digits leave unused
};
// Exactly the digits of value, no blank.
DigitsWritten format_digits(std::uint16_t value, char* field);

char* fill_blanks(int n, char* field);
char* fill_nuls(int n, char* field);

// For "XXXXX": digits left-aligned, the rest NUL, so the number closes up with the text behind.
char* format_left_nul(std::uint16_t value, char* field);
// For "XXXXX": digits left-aligned, blanks behind.
char* format_left_blank(std::uint16_t value, char* field);
// For "XXXXX": right-aligned behind leading blanks.
char* format_right(std::uint16_t value, char* field);
// For "XXX": a screen line 1 to 25 right-aligned, anything else "Off".
char* format_line_or_off(std::uint8_t value, char* field);

constexpr std::uint8_t times_nine_byte(std::uint8_t b) {
  return static_cast<std::uint8_t>(b * 9);
}
constexpr std::uint16_t times_nine_word(std::uint16_t w) {
  return static_cast<std::uint16_t>(w * 9);
}

struct NineDivision {
  std::uint8_t quotient = 0;
  std::uint8_t remainder = 0;
};
// 0xFF means "none" to the callers and stays 0xFF (remainder 0).
constexpr NineDivision div_nine(std::uint8_t b) {
  if (b == 0xFF) return {0xFF, 0};
  return {static_cast<std::uint8_t>(b / 9), static_cast<std::uint8_t>(b % 9)};
}

// Codes of a number entry that gave no value. Most callers treat them all alike.
inline constexpr std::uint16_t number_empty = 0;
inline constexpr std::uint16_t number_negative = 0xFFFE;
inline constexpr std::uint16_t number_invalid = 0xFFFF;  // also a cancel

struct NumberResult {
  bool ok = false;
  std::uint16_t value = 0;  // when ok
  std::uint16_t code = 0;   // when not ok: number_empty, number_negative or number_invalid
};

// Reads a line of decimal digits (up to 20, echoed) after a prompt the caller has written.
// Values wrap at 16 bits; range tests are the callers'.
NumberResult read_number(Console& console);

}  // namespace qv
