#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qv {

inline constexpr std::size_t key_name_width = 8;

// The names through which every screen shows a key code: 256 names of 8 characters, left-aligned
// and blank-padded, in code order, behind the width byte 8 (the shape the byte-string editor takes
// as its name table). The name of 0x24 is the single byte 0xA4, because no text may hold a "$".
std::span<const std::uint8_t> key_name_table();

// The 8 characters of one key's name, trailing blanks included.
std::string_view key_name(std::uint8_t code);

}  // namespace qv
