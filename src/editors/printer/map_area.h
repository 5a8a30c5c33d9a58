#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qv::printer {

// The walks over the printer map area. The area may hold anything a restored file held: every
// walk stops at the area's end, and at the first buffer or entry that would reach past it, so
// a list is taken as far as it is sound.

// One buffer: the offset of its number byte in the area and its size word T. Its T bytes of
// entries follow the 3-byte header and lie inside the area.
struct MapBuffer {
  std::size_t header = 0;
  std::uint16_t size = 0;
  std::size_t entries() const;
};

// The buffers in storage order, as far as they are whole; end is where the walk stopped: at the
// end mark, at the area's end, or at the first buffer that would reach past it.
struct BufferList {
  std::vector<MapBuffer> buffers;
  std::size_t end = 0;
};
BufferList map_buffer_list(std::span<const std::uint8_t> area);

struct BufferSearch {
  std::optional<MapBuffer> found;  // the first buffer with the number
  std::size_t list_end = 0;        // where the walk stopped: where a new buffer goes
};
BufferSearch find_buffer(std::span<const std::uint8_t> area, std::uint8_t number);

// One entry: its offset from the buffer's first entry byte, its character and length n.
struct MapEntry {
  std::size_t offset = 0;
  std::uint8_t character = 0;
  std::uint8_t length = 0;
};
// The entries of a buffer in storage order, as far as they lie whole inside its T bytes.
std::vector<MapEntry> map_entries(std::span<const std::uint8_t> area, const MapBuffer& buffer);
std::optional<MapEntry> find_character(std::span<const std::uint8_t> area, const MapBuffer& buffer,
                                       std::uint8_t character);
// 0 for an absent buffer as for an empty one.
std::size_t entry_count(std::span<const std::uint8_t> area, std::uint8_t number);

}  // namespace qv::printer
