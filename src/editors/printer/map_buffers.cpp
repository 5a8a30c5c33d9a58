#include "editors/printer/map_buffers.h"

#include <array>

#include "editors/printer/printer_layout.h"
#include "shell/image/area_table.h"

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

std::optional<MapBuffer> create_map_buffer(Configuration& config, std::uint8_t number) {
  const std::size_t at = find_map_buffer(config.image, number).list_end;
  const std::array<std::uint8_t, map_header_length> header = {number, 0, 0};
  if (!replace_bytes(config, 0, map_addr(config.image, at), map_header_length, header)) {
    return std::nullopt;
  }
  return MapBuffer{at, 0};
}

void set_buffer_size(ConfigImage& image, const MapBuffer& buffer, std::uint16_t size) {
  const auto word = image.target_span(map_addr(image, buffer.header + 1), 2);
  if (word.size() != 2) return;
  word[0] = static_cast<std::uint8_t>(size & 0xFF);
  word[1] = static_cast<std::uint8_t>(size >> 8);
}

}  // namespace qv::printer
