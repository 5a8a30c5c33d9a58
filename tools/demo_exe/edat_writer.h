#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// Small writers for an EDAT under construction; offsets count from EDAT's first byte and the
// buffer always holds the whole fixed part, so the offsets of the content files are in range.
namespace qv::demo {

inline void put_byte(std::span<std::uint8_t> edat, std::size_t offset, std::uint8_t value) {
  edat[offset] = value;
}

inline void put_word(std::span<std::uint8_t> edat, std::size_t offset, std::uint16_t value) {
  edat[offset] = static_cast<std::uint8_t>(value & 0xFF);
  edat[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void put_bytes(std::span<std::uint8_t> edat, std::size_t offset,
                      std::span<const std::uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), edat.begin() + static_cast<std::ptrdiff_t>(offset));
}

inline void put_text(std::span<std::uint8_t> edat, std::size_t offset, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    edat[offset + i] = static_cast<std::uint8_t>(text[i]);
  }
}

}  // namespace qv::demo
