/*
 * Builds glyph records and puts them into the auxiliary font buffers, where a header of number and
 * count stands in front of the records. add_buffer_record looks the code up and takes one of three
 * ways: overwrite in place, insert into the buffer, or have make_buffer append a new one. The
 * count must match the records, so it is raised only after an insertion has succeeded.
 */
#include "editors/fonts/glyph_records.h"

#include <algorithm>

#include "editors/fonts/font_lists.h"
#include "image/area_table.h"

namespace qv::fonts {

std::vector<std::uint8_t> glyph_record(std::uint8_t code, std::span<const std::uint8_t> glyph) {
  std::vector<std::uint8_t> bytes(1 + glyph.size());
  bytes[0] = code;
  std::copy(glyph.begin(), glyph.end(), bytes.begin() + 1);
  return bytes;
}

AddResult add_buffer_record(FontContext& context, std::uint8_t number, std::uint8_t code,
                            std::span<const std::uint8_t> glyph) {
  constexpr auto area = edat::Area::auxiliary_fonts;
  const auto record = glyph_record(code, glyph.first(glyph_rows));
  const auto found = find_buffer_record(context.area(area), number, code);
  if (found && found->found) {
    // No length or count changes here, and config_modified is left to the caller.
    std::copy(record.begin() + 1, record.end(),
              context.area(area).begin() + static_cast<long>(found->offset + 1));
    return AddResult::done;
  }
  Configuration& config = context.session.config;
  if (found) {
    const BufferPlace buffer = find_font_buffer(context.area(area), number);
    // The count is one byte, so one more record at 255 would wrap it to 0.
    if (buffer.count >= max_buffer_records) return AddResult::full;
    const std::size_t first = buffer.offset + buffer_header_length;
    if (!replace_bytes(config, 0, context.area_addr(area, first),
                       static_cast<std::uint16_t>(record.size()), record)) {
      return AddResult::no_room;
    }
    // The record went in behind the header, so buffer.offset still points at the header.
    ++context.area(area)[buffer.offset + 1];
    return AddResult::done;
  }
  return make_buffer(context, number, record) ? AddResult::done : AddResult::no_room;
}

bool make_buffer(FontContext& context, std::uint8_t number, std::span<const std::uint8_t> record) {
  constexpr auto area = edat::Area::auxiliary_fonts;
  std::vector<std::uint8_t> made(buffer_header_length + record.size());
  made[0] = number;
  made[1] = 1;
  std::copy(record.begin(), record.end(), made.begin() + buffer_header_length);
  // For a number the list lacks, the offset is where the new buffer goes.
  const BufferPlace end = find_font_buffer(context.area(area), number);
  return replace_bytes(context.session.config, 0, context.area_addr(area, end.offset),
                       static_cast<std::uint16_t>(made.size()), made);
}

}  // namespace qv::fonts
