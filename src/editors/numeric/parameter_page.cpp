/*
 * Maps a page and a field index to an EDAT offset, reads and writes the value there, and lays the
 * page out as text. The reader, the writer and page_text all go through field_offset_of, so screen
 * and storage cannot disagree.
 */
#include "editors/numeric/parameter_page.h"

#include "console/key_name_table.h"
#include "console/numbers.h"

namespace qv::numeric {

namespace {
// Lines up the values: "F0" gets three blanks, "F10" two.
constexpr std::size_t label_width = 5;
}

std::uint16_t field_offset_of(const ParameterPage& page, std::size_t k) {
  const std::size_t width = page.kind == FieldKind::word ? 2 : 1;
  // Word 3 of the page at 0x10 lies at 0x16. The index is not checked here; callers keep it below
  // names.size().
  return static_cast<std::uint16_t>(page.first + width * k);
}

std::uint16_t field_value(const ConfigImage& image, const ParameterPage& page, std::size_t k) {
  const std::uint16_t offset = field_offset_of(page, k);
  return page.kind == FieldKind::word ? image.word(offset) : image.byte(offset);
}

void set_field_value(ConfigImage& image, const ParameterPage& page, std::size_t k,
                     std::uint16_t value) {
  const std::uint16_t offset = field_offset_of(page, k);
  if (page.kind == FieldKind::word) {
    image.set_word(offset, value);
  } else {
    // The cast drops the high byte, so 256 would be stored as 0; callers pass numbers through
    // accepted_number first.
    image.set_byte(offset, static_cast<std::uint8_t>(value));
  }
}

std::string page_text(const ConfigImage& image, const ParameterPage& page) {
  std::string text;
  for (std::size_t k = 0; k < page.names.size(); ++k) {
    // Appended, not concatenated: g++ 12 at -O3 misreads "F" + a temporary string (-Wrestrict).
    std::string label = "F";
    label += std::to_string(k);
    label.resize(label_width, ' ');
    text += label;
    const std::uint16_t value = field_value(image, page, k);
    if (page.kind == FieldKind::character) {
      text += key_name(static_cast<std::uint8_t>(value));
    } else {
      // Five places for format_right to write over, enough for the largest word, 65535.
      std::string digits = "XXXXX";
      format_right(value, digits.data());
      text += digits;
    }
    text += "   ";
    text += name_line(page, k);
  }
  text += page.trailer;
  return text;
}

std::string name_line(const ParameterPage& page, std::size_t k) {
  std::string line(page.names[k]);
  line += "\r\n";
  return line;
}

}  // namespace qv::numeric
