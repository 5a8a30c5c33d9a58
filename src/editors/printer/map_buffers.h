#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "editors/printer/map_area.h"
#include "shell/image/config_image.h"

// Changes to the printer map area, shared by the map editor and the map files. Each keeps the
// buffer's size word right and reports false when the area cannot grow; nothing changes then.
namespace qv::printer {

std::span<const std::uint8_t> map_area(const ConfigImage& image);
BufferSearch find_map_buffer(const ConfigImage& image, std::uint8_t number);
TargetAddr map_addr(const ConfigImage& image, std::size_t offset);

// An empty buffer at the end of the list (where the search for it stopped).
std::optional<MapBuffer> create_map_buffer(Configuration& config, std::uint8_t number);
void set_buffer_size(ConfigImage& image, const MapBuffer& buffer, std::uint16_t size);

}  // namespace qv::printer
