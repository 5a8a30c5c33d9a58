#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qv::test {

// The little-endian word at a byte index, as the target stores every word.
inline std::uint16_t word_at(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace qv::test
