#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qv {

inline constexpr std::size_t sequence_name_width = 4;

// The names the printer-sequence screens show bytes by: 256 entries of 4 characters behind the
// width byte 4. Control and high bytes appear as two hexadecimal digits, printable characters as
// themselves.
std::span<const std::uint8_t> sequence_name_table();

}  // namespace qv
