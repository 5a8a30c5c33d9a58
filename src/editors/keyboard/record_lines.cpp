#include "editors/keyboard/record_lines.h"

#include "console/byte_string.h"

namespace qv::keyboard {

namespace {
constexpr std::string_view none = "none";
}

std::vector<std::string_view> record_lines(std::string_view value) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < value.size();) {
    std::size_t end = value.find('\n', at);
    if (end == std::string_view::npos) end = value.size();
    lines.push_back(value.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::string joined_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

// Built by appending: g++ 12 at -O3 misreads a one-character literal concatenated in front of a
// string (-Wrestrict).
std::string quoted(std::string_view text) {
  std::string line(1, '"');
  line += text;
  line += '"';
  return line;
}

std::string_view trimmed(std::string_view line) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return line;
}

std::string hex_byte(std::uint8_t b) {
  constexpr char hex_digits[] = "0123456789ABCDEF";
  return {hex_digits[b >> 4], hex_digits[b & 0x0F]};
}

std::string bytes_after_line(std::string_view label, std::span<const std::uint8_t> bytes) {
  std::string line(label);
  line += ':';
  if (bytes.empty()) {
    line += ' ';
    line += none;
  }
  for (const std::uint8_t b : bytes) {
    line += ' ';
    line += hex_byte(b);
  }
  return line;
}

BytesAfter read_bytes_after(std::string_view label, std::string_view line) {
  BytesAfter result;
  if (!line.starts_with(label) || line.substr(label.size(), 1) != ":") return result;
  result.is_line = true;
  std::string_view rest = line.substr(label.size() + 1);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (rest == none) {
    result.ok = true;
    return result;
  }
  while (!rest.empty()) {
    const auto high = hex_digit_value(static_cast<std::uint8_t>(rest[0]));
    const auto low =
        rest.size() > 1 ? hex_digit_value(static_cast<std::uint8_t>(rest[1])) : std::nullopt;
    if (!high || !low || (rest.size() > 2 && rest[2] != ' ')) return result;
    result.bytes.push_back(static_cast<std::uint8_t>(*high * 16 + *low));
    rest.remove_prefix(2);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  result.ok = !result.bytes.empty();
  return result;
}

TakenLine take_bytes_after(std::string_view label, std::string_view line,
                           std::optional<std::vector<std::uint8_t>>& after) {
  std::string name(label);
  name += ':';
  if (after) return {true, "the line " + quoted(name) + " last"};
  BytesAfter rest = read_bytes_after(label, line);
  if (!rest.is_line) return {};
  if (!rest.ok) {
    return {true, quoted(name) + " and bytes as two hexadecimal digits each, or none"};
  }
  after = std::move(rest.bytes);
  return {true, std::nullopt};
}

}  // namespace qv::keyboard
