#include "editors/printer/map_buffers.h"

#include <algorithm>
#include <array>
#include <vector>

#include "editors/printer/printer_layout.h"
#include "image/area_table.h"

namespace qv::printer {

std::span<const std::uint8_t> map_area(const ConfigImage& image) {
  return area_bytes(image, edat::Area::printer_maps);
}

BufferSearch find_map_buffer(const ConfigImage& image, std::uint8_t number) {
  return find_buffer(map_area(image), number);
}

TargetAddr map_addr(const ConfigImage& image, std::size_t offset) {
  return area_start(image, edat::Area::printer_maps) + static_cast<std::uint16_t>(offset);
}

// For a number not yet in the list only: when it is present, list_end is that buffer's own header
// and the empty buffer would go in front of it.
std::optional<MapBuffer> create_map_buffer(Configuration& config, std::uint8_t number) {
  const std::size_t at = find_map_buffer(config.image, number).list_end;
  const std::array<std::uint8_t, map_header_length> header = {number, 0, 0};
  if (!replace_bytes(config, 0, map_addr(config.image, at), map_header_length, header)) {
    return std::nullopt;
  }
  return MapBuffer{at, 0};
}

void set_buffer_size(ConfigImage& image, const MapBuffer& buffer, std::uint16_t size) {
  // The word follows the number byte, low byte first: 300 is written as 2C 01. Nothing is written
  // unless both bytes can be reached.
  const auto word = image.target_span(map_addr(image, buffer.header + 1), 2);
  if (word.size() != 2) return;
  word[0] = static_cast<std::uint8_t>(size & 0xFF);
  word[1] = static_cast<std::uint8_t>(size >> 8);
}

bool add_map_entry(Configuration& config, std::uint8_t number, std::uint8_t character,
                   std::span<const std::uint8_t> counted) {
  const auto buffer = find_map_buffer(config.image, number).found;
  if (!buffer) return false;
  std::vector<std::uint8_t> entry(1 + counted.size());
  entry[0] = character;
  std::copy(counted.begin(), counted.end(), entry.begin() + 1);
  if (!replace_bytes(config, 0, map_addr(config.image, buffer->entries()),
                     static_cast<std::uint16_t>(entry.size()), entry)) {
    return false;
  }
  // The insertion lies behind the header, so the header offset found before it still holds. A
  // replacement of 2 bytes comes as 3 counted ones and adds 4 to the size.
  set_buffer_size(config.image, *buffer, static_cast<std::uint16_t>(buffer->size + entry.size()));
  return true;
}

bool change_map_entry(Configuration& config, std::uint8_t number, std::uint8_t character,
                      std::span<const std::uint8_t> counted) {
  const auto buffer = find_map_buffer(config.image, number).found;
  if (!buffer || counted.empty()) return false;
  const auto entry = find_character(map_area(config.image), *buffer, character);
  if (!entry) return false;
  // From the entry's length byte on.
  const std::size_t length_byte = buffer->entries() + entry->offset + 1;
  if (!replace_bytes(config, static_cast<std::uint16_t>(1 + entry->length),
                     map_addr(config.image, length_byte),
                     static_cast<std::uint16_t>(counted.size()), counted)) {
    return false;
  }
  // The old entry gives up its length byte and its replacement: size 20, old length 5 and 4
  // counted bytes give 20 + 4 - 1 - 5 = 18.
  set_buffer_size(config.image, *buffer,
                  static_cast<std::uint16_t>(buffer->size + counted.size() - 1 - entry->length));
  return true;
}

void unmap_character(Configuration& config, std::uint8_t number, std::uint8_t character) {
  // Each pass searches again because a removal shifts what follows. The pass after the last entry
  // finds size 0 and takes the header too; a buffer that was empty from the start goes the same
  // way, whatever the character.
  for (;;) {
    const auto buffer = find_map_buffer(config.image, number).found;
    if (!buffer) break;
    if (buffer->size == 0) {
      remove_bytes(config, map_header_length, map_addr(config.image, buffer->header));
      break;
    }
    const auto entry = find_character(map_area(config.image), *buffer, character);
    if (!entry) break;
    const auto length = static_cast<std::uint16_t>(map_entry_header_length + entry->length);
    if (!remove_bytes(config, length, map_addr(config.image, buffer->entries() + entry->offset))) {
      break;
    }
    set_buffer_size(config.image, *buffer, static_cast<std::uint16_t>(buffer->size - length));
  }
}

}  // namespace qv::printer
