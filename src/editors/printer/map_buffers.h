#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "editors/printer/map_area.h"
#include "image/config_image.h"

// Changes to the printer map area, shared by the map editor and the map files. Each keeps the
// buffer's size word right and reports false when the area cannot grow; nothing changes then.
namespace qv::printer {

std::span<const std::uint8_t> map_area(const ConfigImage& image);
BufferSearch find_map_buffer(const ConfigImage& image, std::uint8_t number);
TargetAddr map_addr(const ConfigImage& image, std::size_t offset);

// An empty buffer at the end of the list (where the search for it stopped).
std::optional<MapBuffer> create_map_buffer(Configuration& config, std::uint8_t number);
void set_buffer_size(ConfigImage& image, const MapBuffer& buffer, std::uint16_t size);

// A new entry at the front of buffer number's entries, so that they stand newest first: the
// character, then the counted replacement (its length byte and its bytes).
bool add_map_entry(Configuration& config, std::uint8_t number, std::uint8_t character,
                   std::span<const std::uint8_t> counted);
// The first entry of the character in the buffer gets the counted replacement.
bool change_map_entry(Configuration& config, std::uint8_t number, std::uint8_t character,
                      std::span<const std::uint8_t> counted);
// Every entry of the character goes, and the buffer with its last one.
void unmap_character(Configuration& config, std::uint8_t number, std::uint8_t character);

}  // namespace qv::printer
