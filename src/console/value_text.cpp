#include "console/value_text.h"

#include "console/byte_string.h"

namespace qv {

namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

void put_hex(std::string& text, std::uint8_t byte) {
  text += hex_digits[byte >> 4];
  text += hex_digits[byte & 0x0F];
}

std::optional<std::uint8_t> hex_pair(std::string_view text) {
  if (text.size() != 2) return std::nullopt;
  const auto high = hex_digit_value(static_cast<std::uint8_t>(text[0]));
  const auto low = hex_digit_value(static_cast<std::uint8_t>(text[1]));
  if (!high || !low) return std::nullopt;
  return static_cast<std::uint8_t>(*high << 4 | *low);
}

}  // namespace

std::string hex_bytes(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) {
    if (!text.empty()) text += ' ';
    put_hex(text, byte);
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> bytes_from_hex(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const auto byte = hex_pair(text.substr(at, end - at));
    if (!byte) return std::nullopt;
    bytes.push_back(*byte);
    at = end;
  }
  return bytes;
}

std::string on_value_line(std::size_t number, std::string_view line, std::string_view expected) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return "on value line " + std::to_string(number) + " (\"" + std::string(line) + "\"), " +
         std::string(expected);
}

}  // namespace qv
