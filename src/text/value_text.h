#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Pieces of the configuration as text that several editors' fields write and read.
namespace qv {

// Whether a byte is one of the characters a line entry takes.
constexpr bool is_typed_character(std::uint8_t c) {
  return c >= 0x20 && c <= 0x7E;
}

// "on value line 3 (" 1301 quit"), " and what was expected there: a refusal of one line of a
// value of several.
std::string on_value_line(std::size_t number, std::string_view line, std::string_view expected);

}  // namespace qv
