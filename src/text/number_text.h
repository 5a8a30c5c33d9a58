#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// Numbers in the configuration as text. A number is its digits and nothing else: no sign, no
// blank, no "0x"; a text that holds anything more reads as no number.

// A decimal number up to `highest`; nothing for an empty text, for any other character, and for
// a number above `highest`.
std::optional<unsigned> read_decimal(std::string_view text,
                                     unsigned highest = std::numeric_limits<unsigned>::max());

// A byte as two upper-case hexadecimal digits: "0D".
std::string hex_byte(std::uint8_t byte);

// A byte from exactly two hexadecimal digits, in either case.
std::optional<std::uint8_t> read_hex_byte(std::string_view text);

}  // namespace qv
