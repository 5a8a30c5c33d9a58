/*
 * Reads and writes numbers strictly: a reader takes the whole text or gives nothing, so a caller
 * has no leftover characters to check for.
 */
#include "text/number_text.h"

#include <charconv>

#include "console/byte_string.h"

namespace qv {

std::optional<unsigned> read_decimal(std::string_view text, unsigned highest) {
  if (text.empty()) return std::nullopt;
  unsigned value = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that is no digit: "12a" gives 12 with stop short of
  // end. A number too large for unsigned comes back as an error.
  if (error != std::errc() || stop != end || value > highest) return std::nullopt;
  return value;
}

std::string hex_byte(std::uint8_t byte) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  return {digits[byte >> 4], digits[byte & 0x0F]};
}

std::optional<std::uint8_t> read_hex_byte(std::string_view text) {
  if (text.size() != 2) return std::nullopt;
  const auto high = hex_digit_value(static_cast<std::uint8_t>(text[0]));
  const auto low = hex_digit_value(static_cast<std::uint8_t>(text[1]));
  if (!high || !low) return std::nullopt;
  return static_cast<std::uint8_t>(*high << 4 | *low);
}

}  // namespace qv
