#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Pieces of the configuration as text that several editors' fields write and read.
namespace qv {

// Whether a byte is one of the characters a line entry takes.
constexpr bool is_typed_character(std::uint8_t c) {
  return c >= 0x20 && c <= 0x7E;
}

// "0A 00 41": two upper-case hexadecimal digits a byte, blanks between.
std::string hex_bytes(std::span<const std::uint8_t> bytes);
// Reads that form, digits in either case; nothing at the first fault.
std::optional<std::vector<std::uint8_t>> bytes_from_hex(std::string_view text);

// "on value line 3 (" 1301 quit"), " and what was expected there: a refusal of one line of a
// value of several.
std::string on_value_line(std::size_t number, std::string_view line, std::string_view expected);

}  // namespace qv
