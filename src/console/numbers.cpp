/*
 * Writes decimal numbers into character fields and reads one typed at the console. The
 * five-position forms share format_digits, which writes just the digits and reports how many
 * positions are left for blanks or NULs. The writers know only where a field starts, so the caller
 * must provide enough room, and they add no terminator.
 */
#include "console/numbers.h"

#include <cstdio>
#include <cstdlib>

namespace qv {

namespace {
constexpr int number_field_width = 5;
constexpr std::uint8_t number_line_capacity = 20;
}  // namespace

char* field(std::span<char> text, std::size_t nth) {
  const std::size_t at = field_offset(std::string_view(text.data(), text.size()), nth);
  if (at != std::string_view::npos) return text.data() + at;
  std::fputs("internal error: a text lacks its number field\n", stderr);
  std::abort();
}

char* format_number(std::uint16_t value, int width, int mode, char* field) {
  unsigned rest = value;
  // Works from the last position backwards, so digits that do not fit are lost at the front: 1234
  // in width 3 gives "234".
  for (int i = width - 1; i >= 0; --i) {
    field[i] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  if (mode > 0) {
    // For 0 in width 3, mode 1 leaves two blanks and "0", while mode 2 leaves three blanks.
    const int blankable = mode == 1 ? width - 1 : width;
    for (int i = 0; i < blankable && field[i] == '0'; ++i) field[i] = ' ';
  }
  return field + (width > 0 ? width : 0);
}

int count_digits(std::uint16_t value) {
  if (value < 10) return 1;
  if (value < 100) return 2;
  if (value < 1000) return 3;
  if (value < 10000) return 4;
  return 5;
}

DigitsWritten format_digits(std::uint16_t value, char* field) {
  const int digits = count_digits(value);
  // The width equals the digit count, so there is no leading zero to blank. 42 is written as "42"
  // with 3 left over.
  return {format_number(value, digits, 1, field), number_field_width - digits};
}

char* fill_blanks(int n, char* field) {
  for (int i = 0; i < n; ++i) *field++ = ' ';
  return field;
}

char* fill_nuls(int n, char* field) {
  for (int i = 0; i < n; ++i) *field++ = '\0';
  return field;
}

char* format_left_nul(std::uint16_t value, char* field) {
  const DigitsWritten digits = format_digits(value, field);
  return fill_nuls(digits.left_over, digits.next);
}

char* format_left_blank(std::uint16_t value, char* field) {
  const DigitsWritten digits = format_digits(value, field);
  return fill_blanks(digits.left_over, digits.next);
}

char* format_right(std::uint16_t value, char* field) {
  return format_digits(value, fill_blanks(number_field_width - count_digits(value), field)).next;
}

char* format_line_or_off(std::uint8_t value, char* field) {
  if (value >= 1 && value <= 25) return format_number(value, 3, 1, field);
  field[0] = 'O';
  field[1] = 'f';
  field[2] = 'f';
  return field + 3;
}

NumberResult read_number(Console& console) {
  LineBuffer line;
  line.capacity = number_line_capacity;
  if (!console.read_line(line)) return {false, 0, number_invalid};
  const std::string_view text = line.text();
  if (text.empty()) return {false, 0, number_empty};
  // Only a minus in front gives this code; "5-" is invalid. The empty test must come first, since
  // front needs a character.
  if (text.front() == '-') return {false, 0, number_negative};
  std::uint16_t value = 0;
  for (const char c : text) {
    if (!is_digit(static_cast<std::uint8_t>(c))) return {false, 0, number_invalid};
    // Cut to 16 bits after each digit, so 65537 comes out as 1.
    value = static_cast<std::uint16_t>(value * 10 + (c - '0'));
  }
  return {true, value, 0};
}

}  // namespace qv
