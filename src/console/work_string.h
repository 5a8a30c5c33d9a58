#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace qv {

// The one byte string the editors edit: show_byte_string copies a value into it and
// edit_byte_string edits that copy. Its count byte sits directly in front of its bytes, so the
// two together are a counted string (length byte, then the bytes) ready to be stored whole.
struct WorkString {
  static constexpr std::uint16_t capacity = 100;

  std::uint16_t work_length = 0;  // 0 to capacity
  std::uint16_t work_cursor = 0;  // 0 to work_length
  // Where show_byte_string draws the cursor marker; set only while the editor runs.
  std::optional<std::uint16_t> marker_position;
  // work_count, then work_bytes.
  std::array<std::uint8_t, 1 + capacity> counted{};

  std::uint8_t& work_count() { return counted[0]; }
  std::span<std::uint8_t, capacity> work_bytes() {
    return std::span<std::uint8_t, 1 + capacity>(counted).subspan<1>();
  }
  std::span<const std::uint8_t, capacity> work_bytes() const {
    return std::span<const std::uint8_t, 1 + capacity>(counted).subspan<1>();
  }
  // The bytes of the string, work_length of them.
  std::span<const std::uint8_t> value() const { return work_bytes().first(length()); }

  // Stores the length into work_count and gives the counted string, 1 + length bytes.
  std::span<const std::uint8_t> counted_string() {
    counted[0] = static_cast<std::uint8_t>(length());
    return std::span<const std::uint8_t>(counted).first(1 + length());
  }

 private:
  std::size_t length() const { return std::min<std::size_t>(work_length, capacity); }
};

}  // namespace qv
