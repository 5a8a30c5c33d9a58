/*
 * Walks the map area as a chain of length-prefixed buffers, each holding a chain of
 * length-prefixed entries. map_buffer_list steps from header to header, find_buffer picks from its
 * list by number, and map_entries walks the chosen buffer's bytes for find_character and
 * entry_count. Nothing is kept between calls, so offsets hold only until the area changes.
 */
#include "editors/printer/map_area.h"

#include <algorithm>

#include "editors/printer/printer_layout.h"

namespace qv::printer {

std::size_t MapBuffer::entries() const {
  return header + map_header_length;
}

BufferList map_buffer_list(std::span<const std::uint8_t> area) {
  BufferList list;
  std::size_t at = 0;
  while (at < area.size() && area[at] != map_end_mark) {
    if (area.size() - at < map_header_length) break;
    // The size word is stored low byte first: 2C 01 is 44 + 256 = 300, and the next header then
    // stands 303 bytes further on.
    const auto size = static_cast<std::uint16_t>(area[at + 1] | area[at + 2] << 8);
    if (area.size() - at - map_header_length < size) break;
    list.buffers.push_back({at, size});
    at += map_header_length + std::size_t{size};
  }
  list.end = at;
  return list;
}

BufferSearch find_buffer(std::span<const std::uint8_t> area, std::uint8_t number) {
  const BufferList list = map_buffer_list(area);
  for (const MapBuffer& buffer : list.buffers) {
    // On a hit the second value is the found buffer's header, not the end of the list.
    if (area[buffer.header] == number) return {buffer, buffer.header};
  }
  return {std::nullopt, list.end};
}

std::vector<MapEntry> map_entries(std::span<const std::uint8_t> area, const MapBuffer& buffer) {
  std::vector<MapEntry> entries;
  if (buffer.entries() > area.size()) return entries;
  const auto bytes = area.subspan(
      buffer.entries(), std::min<std::size_t>(buffer.size, area.size() - buffer.entries()));
  std::size_t at = 0;
  while (bytes.size() - at >= map_entry_header_length) {
    // With bytes 41 02 08 5F 42 01 30 the entries are 41 at offset 0 and 42 at offset 4.
    const std::uint8_t length = bytes[at + 1];
    if (bytes.size() - at - map_entry_header_length < length) break;
    entries.push_back({at, bytes[at], length});
    at += map_entry_header_length + std::size_t{length};
  }
  return entries;
}

std::optional<MapEntry> find_character(std::span<const std::uint8_t> area, const MapBuffer& buffer,
                                       std::uint8_t character) {
  for (const MapEntry& entry : map_entries(area, buffer)) {
    if (entry.character == character) return entry;
  }
  return std::nullopt;
}

std::size_t entry_count(std::span<const std::uint8_t> area, std::uint8_t number) {
  const BufferSearch search = find_buffer(area, number);
  return search.found ? map_entries(area, *search.found).size() : 0;
}

}  // namespace qv::printer
