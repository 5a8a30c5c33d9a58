#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Bytes written as text for the configuration as text, where a name or an overlay is shown as
// the user typed it but may come from a restored file with any byte in it.
namespace qv {

// Between double quotes: the characters a line entry takes (0x20 to 0x7E) stand for
// themselves, "\\" for a backslash and "\xNN" for any other byte. Blanks at the ends survive
// the trimming of the text's lines, and a double quote inside needs no escape: the text runs to
// the last one.
std::string quoted_bytes(std::span<const std::uint8_t> bytes);
// The bytes of a quoted text, the quotes included; nothing when it is not one.
std::optional<std::vector<std::uint8_t>> unquoted_bytes(std::string_view text);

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
