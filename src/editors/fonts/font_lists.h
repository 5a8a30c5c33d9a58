#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Lookups on the three font lists of the variable areas: the replacement list (a leading byte,
// records of a code and a glyph, a closing 0), the large-font list (records, a closing 0) and
// the auxiliary buffers (number, count, records; a closing 0xFF). Areas may hold anything a
// restored file brought, so every walk stops at its area's end: a record that does not lie whole
// inside the area is never found, and a list without its closing byte ends at the area's end.
// Places are offsets from the area's first byte.
namespace qv::fonts {

struct ListPlace {
  bool found = false;
  // The record when found; otherwise where a new record goes (the closing byte, or the area's
  // end when the list has none).
  std::size_t offset = 0;
};

// The whole records of a list closed by a 0 code, and where the walk stopped: at the closing
// byte, at a record the area's end cuts short, or at the area's end.
struct ListWalk {
  std::vector<std::size_t> records;
  std::size_t end = 0;
};

ListWalk walk_replacements(std::span<const std::uint8_t> area);
ListWalk walk_large_fonts(std::span<const std::uint8_t> area);

ListPlace find_replacement(std::span<const std::uint8_t> area, std::uint8_t code);
ListPlace find_large_font(std::span<const std::uint8_t> area, std::uint8_t code);

// The codes of the records, in list order, as far as the records are whole.
std::vector<std::uint8_t> replacement_codes(std::span<const std::uint8_t> area);
std::vector<std::uint8_t> large_font_codes(std::span<const std::uint8_t> area);

struct BufferPlace {
  bool found = false;
  // The buffer's number byte when found; otherwise where a new buffer goes.
  std::size_t offset = 0;
  std::uint8_t count = 0;   // the count byte as stored
  std::size_t records = 0;  // as many of its records as lie inside the area
};

BufferPlace find_font_buffer(std::span<const std::uint8_t> area, std::uint8_t number);

// The buffers in list order as the lookups step over them, each found; the last one may run past
// the area (fewer records than its count), and nothing behind it is reached. The walk stops at
// the closing 0xFF, at such a buffer's number, or at the area's end.
struct BufferWalk {
  std::vector<BufferPlace> buffers;
  std::size_t end = 0;
};

BufferWalk walk_font_buffers(std::span<const std::uint8_t> area);

struct RecordPlace {
  bool found = false;
  // The record when found; otherwise just past the buffer's last record.
  std::size_t offset = 0;
  std::size_t count_offset = 0;
};

// Nothing when the buffer does not exist.
std::optional<RecordPlace> find_buffer_record(std::span<const std::uint8_t> area,
                                              std::uint8_t number, std::uint8_t code);

}  // namespace qv::fonts
