/*
 * Builds the glyph table in layers. build_working_table fills each entry and clears the marks,
 * then apply_replacements and apply_font_buffer lay glyphs stored in the image over single codes
 * and mark those codes. The order of calls matters: a later layer overwrites an earlier one, and
 * build_working_table wipes whatever was laid before it.
 */
#include "editors/fonts/working_table.h"

#include <algorithm>

#include "editors/fonts/font_lists.h"
#include "image/area_table.h"

namespace qv::fonts {

namespace {

std::uint8_t small_row(const ConfigImage& image, std::size_t digit, std::size_t row) {
  return image.byte(static_cast<std::uint16_t>(small_font_offset + small_glyph_rows * digit + row));
}

Glyph glyph_at(std::span<const std::uint8_t> bytes, std::size_t at) {
  Glyph glyph{};
  std::copy_n(bytes.begin() + static_cast<long>(at), glyph.size(), glyph.begin());
  return glyph;
}

}  // namespace

Glyph make_hex_glyph(const ConfigImage& image, std::uint8_t code) {
  const std::size_t high = code / 16;
  const std::size_t low = code % 16;
  Glyph glyph{};
  for (std::size_t r = 0; r < 4; ++r) {
    glyph[r] = static_cast<std::uint8_t>(small_row(image, high, r) << 4);
  }
  // Both digits meet in this row. For code 0x4A its left half is row 4 of the digit 4 and its
  // right half row 0 of the digit A; the rows below go on with row 1 of A.
  glyph[4] = static_cast<std::uint8_t>((small_row(image, high, 4) << 4) | small_row(image, low, 0));
  for (std::size_t r = 5; r < glyph_rows; ++r) glyph[r] = small_row(image, low, r - 4);
  return glyph;
}

void build_working_table(const ConfigImage& image, WorkingFontTable& table, CharMarks& marks) {
  for (std::size_t c = 0; c < code_count; ++c) {
    table[c] = make_hex_glyph(image, static_cast<std::uint8_t>(c));
  }
  const auto& screen_font = ram_font();
  std::copy(screen_font.begin(), screen_font.end(), table.begin() + ram_font_first);
  marks.fill(0);
}

void apply_replacements(const ConfigImage& image, WorkingFontTable& table, CharMarks& marks) {
  const auto area = area_bytes(image, edat::Area::font_replacements);
  // The first record starts behind one leading byte, and its glyph follows its code byte. The walk
  // counts on replacement_codes giving the codes in the order of the records.
  std::size_t at = 1;
  for (const std::uint8_t code : replacement_codes(area)) {
    table[code] = glyph_at(area, at + 1);
    marks[code] = 1;
    at += replacement_record_length;
  }
}

std::uint8_t apply_font_buffer(const ConfigImage& image, std::uint8_t number,
                               WorkingFontTable& table, CharMarks& marks) {
  const auto area = area_bytes(image, edat::Area::auxiliary_fonts);
  const BufferPlace buffer = find_font_buffer(area, number);
  if (!buffer.found) return 0;
  // When two records name the same code, the later one wins.
  for (std::size_t k = 0; k < buffer.records; ++k) {
    const std::size_t at = buffer.offset + buffer_header_length + k * replacement_record_length;
    table[area[at]] = glyph_at(area, at + 1);
    marks[area[at]] = 1;
  }
  return static_cast<std::uint8_t>(buffer.records);
}

}  // namespace qv::fonts
