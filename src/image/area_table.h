#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "image/config_image.h"

namespace qv {

// The sixteen variable areas at the end of EDAT lie back to back, each but the last followed by
// one 0xFF byte, and are described by the area table. These operations are the only way any
// length changes; they keep the table, the header's size fields and the write length right.
//
// Each reports ok or failed. A refused change (a position outside the region, a removal that
// leaves its area, growth past the room of the tail) leaves every byte and config_modified as
// they were; the caller tells the user.

std::uint16_t region_length(const ConfigImage& image);
TargetAddr area_start(const ConfigImage& image, std::size_t area);
std::uint16_t area_length(const ConfigImage& image, std::size_t area);
inline TargetAddr area_start(const ConfigImage& image, edat::Area area) {
  return area_start(image, static_cast<std::size_t>(area));
}
inline std::uint16_t area_length(const ConfigImage& image, edat::Area area) {
  return area_length(image, static_cast<std::size_t>(area));
}
// The bytes of one area.
std::span<std::uint8_t> area_bytes(ConfigImage& image, edat::Area area);
std::span<const std::uint8_t> area_bytes(const ConfigImage& image, edat::Area area);

// Whether the table describes a region that chains as it must and ends at or before `limit`
// (a tail index). Loading uses the tail's length; every change keeps the tail's capacity.
bool area_table_is_sound(const ConfigImage& image, std::size_t limit);

// Opens a gap of count bytes at position; the gap keeps whatever bytes were there.
bool insert_bytes(Configuration& config, std::uint16_t count, TargetAddr position);
// Deletes count bytes starting at position; the span must lie inside one area.
bool remove_bytes(Configuration& config, std::uint16_t count, TargetAddr position);
// Replaces old_length bytes at position by the new_length bytes of source.
bool replace_bytes(Configuration& config, std::uint16_t old_length, TargetAddr position,
                   std::uint16_t new_length, std::span<const std::uint8_t> source);
// Puts new contents in place of a whole area, whatever its length was. Contents equal to the
// area's are done without a change, config_modified included; contents longer than a length
// word counts are refused like any growth past the room.
bool replace_area(Configuration& config, edat::Area area, std::span<const std::uint8_t> contents);

// Whether an insertion of count bytes at position would be accepted: the grown region must fit
// into the tail, lie inside what a save writes, and leave a file whose last tail_length bytes
// still hold EDAT, of no more pages than the header can count, so that the next load finds it.
bool can_insert(const ConfigImage& image, std::uint16_t count, TargetAddr position);

// Whether a save of write_length bytes of tail leaves EDAT inside the tail the next load reads.
bool next_load_finds_edat(const ConfigImage& image, std::size_t write_length);

}  // namespace qv
