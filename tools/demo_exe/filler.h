#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qv::demo {

// Deterministic stand-in bytes for what the word processor keeps where nothing here is named:
// its code, its other data, the fixed-part bytes of EDAT that only it reads. Each byte depends
// on its position alone, so the same place holds the same byte whatever the options. The byte
// 0x01, with which the signature begins, never occurs, so no stray copy of the signature can
// lie in front of EDAT.
inline std::uint8_t filler_byte(std::uint32_t position, std::uint32_t seed) {
  std::uint32_t x = position * 0x9E3779B1u ^ seed;
  x ^= x >> 15;
  x *= 0x85EBCA77u;
  x ^= x >> 13;
  auto byte = static_cast<std::uint8_t>(x >> 24);
  return byte == 0x01 ? 0x00 : byte;
}

inline void fill_with_filler(std::span<std::uint8_t> bytes, std::uint32_t first_position,
                             std::uint32_t seed) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = filler_byte(first_position + static_cast<std::uint32_t>(i), seed);
  }
}

// Seeds that keep the program filler and the EDAT filler apart.
inline constexpr std::uint32_t program_seed = 0x51564558;  // "QVEX"
inline constexpr std::uint32_t edat_seed = 0x45444154;     // "EDAT"

}  // namespace qv::demo
