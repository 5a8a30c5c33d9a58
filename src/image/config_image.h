#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "image/edat_map.h"

namespace qv {

// An address as the word processor sees it in its own data segment. Pointers stored inside EDAT
// are of this kind; target_delta turns them into places in the tail.
enum class TargetAddr : std::uint16_t {};

constexpr TargetAddr target_addr(std::uint16_t value) {
  return static_cast<TargetAddr>(value);
}
constexpr std::uint16_t value_of(TargetAddr a) {
  return static_cast<std::uint16_t>(a);
}
constexpr TargetAddr operator+(TargetAddr a, std::uint16_t n) {
  return target_addr(static_cast<std::uint16_t>(value_of(a) + n));
}

inline constexpr std::size_t header_length = 512;
inline constexpr std::uint16_t tail_length = 20000;
inline constexpr std::size_t tail_capacity = 27072;
// The header counts pages of 512 bytes in one word: no executable of its kind is larger.
inline constexpr std::uint32_t max_executable_size = 65535U * 512U;

// The header and the tail of the target executable in memory: the only copy of the
// configuration for the whole run.
struct ConfigImage {
  std::array<std::uint8_t, header_length> header_image{};
  std::array<std::uint8_t, tail_capacity> tail_image{};
  std::uint32_t file_size = 0;
  std::uint32_t tail_offset = 0;
  std::uint16_t write_length = 0;
  std::uint16_t edat_index = 0;
  std::uint16_t target_delta = 0;

  bool operator==(const ConfigImage&) const = default;

  // The tail index of the field at EDAT offset k.
  std::size_t edat_field(std::uint16_t offset) const {
    return static_cast<std::size_t>(edat_index) + offset;
  }
  // The tail index of the byte at a TargetAddr (16-bit arithmetic, as the word processor has it).
  std::uint16_t target_to_index(TargetAddr addr) const {
    return static_cast<std::uint16_t>(value_of(addr) - target_delta);
  }
  TargetAddr index_to_target(std::size_t index) const {
    return target_addr(static_cast<std::uint16_t>(index + target_delta));
  }

  // EDAT fields, at their offsets from EDAT's first byte in the tail. Loading checks that the
  // fixed part and the variable region lie in the tail, so offsets below the region's end are
  // always inside; anything else reads as 0 and is not written. Defined here, inline, as the area
  // operations read the table's words again and again.
  std::uint8_t byte(std::uint16_t offset) const {
    const std::size_t i = edat_field(offset);
    return i < tail_image.size() ? tail_image[i] : 0;
  }
  void set_byte(std::uint16_t offset, std::uint8_t value) {
    const std::size_t i = edat_field(offset);
    if (i < tail_image.size()) tail_image[i] = value;
  }
  std::uint16_t word(std::uint16_t offset) const {
    return static_cast<std::uint16_t>(byte(offset) |
                                      (byte(static_cast<std::uint16_t>(offset + 1)) << 8));
  }
  void set_word(std::uint16_t offset, std::uint16_t value) {
    set_byte(offset, static_cast<std::uint8_t>(value & 0xFF));
    set_byte(static_cast<std::uint16_t>(offset + 1), static_cast<std::uint8_t>(value >> 8));
  }
  // A run of EDAT bytes; empty when it would leave the tail.
  std::span<std::uint8_t> edat_span(std::uint16_t offset, std::size_t length);
  std::span<const std::uint8_t> edat_span(std::uint16_t offset, std::size_t length) const;
  // A run of tail bytes at a TargetAddr; empty when it would leave the tail.
  std::span<std::uint8_t> target_span(TargetAddr addr, std::size_t length);
  std::span<const std::uint8_t> target_span(TargetAddr addr, std::size_t length) const;

  std::uint16_t header_word(std::size_t offset) const;
  void set_header_word(std::size_t offset, std::uint16_t value);
};

// How much of the tail a save writes for a file of this size: the tail and, when the file ends
// inside a 512-byte page, the rest of that page.
std::uint16_t write_length_for(std::uint32_t file_size);

// The image and whether it has changed since it was loaded or last saved.
struct Configuration {
  ConfigImage image;
  bool config_modified = false;
};

}  // namespace qv
