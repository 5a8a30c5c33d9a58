/*
 * Finds records in the font lists by walking them from the front, since a list has no index and
 * its end is known only from a closing byte or the end of the area. Both lists closed by 0 share
 * one walk that differs in starting offset and record length, while the auxiliary buffers need
 * their own because each has its own count. Searches run on top of these walks, and a failed one
 * gives the place for an insertion.
 */
#include "editors/fonts/font_lists.h"

#include <algorithm>

#include "editors/fonts/font_layout.h"

namespace qv::fonts {

namespace {

// The bounds test must come first, as it guards the read of the code. With 25 bytes, a start of 1
// and a step of 10, records are found at 1 and 11, and the walk stops at 21, where only 4 bytes
// are left.
ListWalk walk_list(std::span<const std::uint8_t> area, std::size_t first, std::size_t step) {
  ListWalk walk;
  std::size_t at = first;
  while (at < area.size() && area[at] != 0 && area.size() - at >= step) {
    walk.records.push_back(at);
    at += step;
  }
  // This matters for an empty area walked from offset 1, where the end would otherwise lie behind
  // the area.
  walk.end = std::min(at, area.size());
  return walk;
}

ListPlace find_in_list(std::span<const std::uint8_t> area, std::size_t first, std::size_t step,
                       std::uint8_t code) {
  const ListWalk walk = walk_list(area, first, step);
  for (const std::size_t at : walk.records) {
    // If a code occurs twice, the first record wins.
    if (area[at] == code) return {true, at};
  }
  return {false, walk.end};
}

std::vector<std::uint8_t> codes_of(std::span<const std::uint8_t> area, std::size_t first,
                                   std::size_t step) {
  std::vector<std::uint8_t> codes;
  for (const std::size_t at : walk_list(area, first, step).records) codes.push_back(area[at]);
  return codes;
}

}  // namespace

ListWalk walk_replacements(std::span<const std::uint8_t> area) {
  // Offset 1 skips the leading byte, which is not part of any record.
  return walk_list(area, 1, replacement_record_length);
}

ListWalk walk_large_fonts(std::span<const std::uint8_t> area) {
  return walk_list(area, 0, large_font_record_length);
}

ListPlace find_replacement(std::span<const std::uint8_t> area, std::uint8_t code) {
  return find_in_list(area, 1, replacement_record_length, code);
}

ListPlace find_large_font(std::span<const std::uint8_t> area, std::uint8_t code) {
  return find_in_list(area, 0, large_font_record_length, code);
}

std::vector<std::uint8_t> replacement_codes(std::span<const std::uint8_t> area) {
  return codes_of(area, 1, replacement_record_length);
}

std::vector<std::uint8_t> large_font_codes(std::span<const std::uint8_t> area) {
  return codes_of(area, 0, large_font_record_length);
}

BufferWalk walk_font_buffers(std::span<const std::uint8_t> area) {
  BufferWalk walk;
  std::size_t at = 0;
  while (at < area.size() && area[at] != buffer_list_end) {
    // A number without its count byte is no buffer; the list ends there.
    if (area.size() - at < buffer_header_length) break;
    const std::uint8_t count = area[at + 1];
    // The subtraction cannot wrap, because the test above made sure both header bytes are there.
    // With 50 bytes, a buffer at 0 and a count of 6, there is room for (50 - 2) / 10 = 4 records.
    const std::size_t room = (area.size() - at - buffer_header_length) / replacement_record_length;
    const std::size_t records = std::min<std::size_t>(count, room);
    walk.buffers.push_back({true, at, count, records});
    if (records < count) break;  // the buffer runs past the area: nothing lies behind it
    // Steps by the stored count, which here equals the whole records: a count of 12 moves on by
    // 122 bytes.
    at += buffer_header_length + replacement_record_length * std::size_t{count};
  }
  walk.end = std::min(at, area.size());
  return walk;
}

BufferPlace find_font_buffer(std::span<const std::uint8_t> area, std::uint8_t number) {
  const BufferWalk walk = walk_font_buffers(area);
  for (const BufferPlace& buffer : walk.buffers) {
    if (area[buffer.offset] == number) return buffer;
  }
  return {false, walk.end, 0, 0};
}

std::optional<RecordPlace> find_buffer_record(std::span<const std::uint8_t> area,
                                              std::uint8_t number, std::uint8_t code) {
  const BufferPlace buffer = find_font_buffer(area, number);
  if (!buffer.found) return std::nullopt;
  const std::size_t first = buffer.offset + buffer_header_length;
  for (std::size_t k = 0; k < buffer.records; ++k) {
    const std::size_t at = first + k * replacement_record_length;
    if (area[at] == code) return RecordPlace{true, at, buffer.offset + 1};
  }
  // For a buffer at 20 with 3 records, the new record goes to 22 + 30 = 52 and its count byte is
  // at 21.
  return RecordPlace{false, first + buffer.records * replacement_record_length, buffer.offset + 1};
}

}  // namespace qv::fonts
