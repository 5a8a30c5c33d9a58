/*
 * Writes bytes as printable text, either quoted with escapes or as hexadecimal pairs, and reads
 * both forms back. The readers are strict: one malformed character or pair refuses the whole text,
 * so a caller gets no partial result. put_hex and hex_pair serve both forms, which keeps a written
 * byte at exactly two digits.
 */
#include "console/quoted_bytes.h"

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

std::string quoted_bytes(std::span<const std::uint8_t> bytes) {
  std::string text = "\"";
  for (const std::uint8_t byte : bytes) {
    // Tested first because a backslash is itself a typed character and would otherwise be read
    // back as the start of an escape. The bytes 41 5C 0A become "A\\\x0A".
    if (byte == '\\') {
      text += "\\\\";
    } else if (is_typed_character(byte)) {
      text += static_cast<char>(byte);
    } else {
      text += "\\x";
      put_hex(text, byte);
    }
  }
  return text + '"';
}

std::optional<std::vector<std::uint8_t>> unquoted_bytes(std::string_view text) {
  // The length test keeps a single quote from serving as both the opening and the closing one.
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
  const std::string_view inside = text.substr(1, text.size() - 2);
  std::vector<std::uint8_t> bytes;
  for (std::size_t at = 0; at < inside.size();) {
    const auto c = static_cast<std::uint8_t>(inside[at]);
    if (!is_typed_character(c)) return std::nullopt;
    if (c != '\\') {
      bytes.push_back(c);
      ++at;
    } else if (inside.substr(at, 2) == "\\\\") {
      bytes.push_back('\\');
      at += 2;
    } else if (inside.substr(at, 2) == "\\x") {
      // A text that ends early gives fewer than two characters here, which hex_pair refuses.
      const auto byte = hex_pair(inside.substr(at + 2, 2));
      if (!byte) return std::nullopt;
      bytes.push_back(*byte);
      at += 4;
    } else {
      return std::nullopt;
    }
  }
  return bytes;
}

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
    // Behind the last blank find gives npos, and min turns that into the end of the text. Extra
    // blanks are skipped, but "0A00" is one run of four digits and is refused.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const auto byte = hex_pair(text.substr(at, end - at));
    if (!byte) return std::nullopt;
    bytes.push_back(*byte);
    at = end;
  }
  // An empty or blank text arrives here with no bytes, which is a valid result and not a refusal.
  return bytes;
}

std::string on_value_line(std::size_t number, std::string_view line, std::string_view expected) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return "on value line " + std::to_string(number) + " (\"" + std::string(line) + "\"), " +
         std::string(expected);
}

}  // namespace qv
