/*
 * Turns two glyph lists of the configuration into editable text and builds their bytes again from
 * such text. A GlyphList describes the layout of one list, so one show routine and one apply
 * routine serve both. Showing walks the area and writes the leading byte, the records and the list
 * end in that order; applying reads the same parts back and hands the finished bytes to put_area
 * in one call. A line that cannot be read is refused before that call, so half a list is not
 * stored.
 */
#include "editors/fonts/glyph_list_fields.h"

#include <span>
#include <string>
#include <variant>
#include <vector>

#include "editors/fonts/font_field_names.h"
#include "editors/fonts/font_layout.h"
#include "editors/fonts/font_lists.h"
#include "editors/fonts/glyph_text.h"
#include "image/area_table.h"
#include "text/byte_cells.h"
#include "text/no_room.h"
#include "text/value_lines.h"
#include "text/value_text.h"

namespace qv::fonts {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view no_bytes = "no bytes";
constexpr std::string_view leading_words = "leading byte";

struct GlyphList {
  edat::Area area;
  std::size_t leading;  // bytes in front of the first record
  std::size_t rows;
  ListWalk (*walk)(std::span<const std::uint8_t>);
};

constexpr GlyphList replacements{edat::Area::font_replacements, 1, glyph_rows, walk_replacements};
constexpr GlyphList large_fonts{edat::Area::large_fonts, 0, large_glyph_rows, walk_large_fonts};

std::string show_list(const ConfigImage& image, const GlyphList& list) {
  const auto area = area_bytes(image, list.area);
  if (area.empty()) return std::string(no_bytes);
  std::vector<std::string> lines;
  // A leading 0 gets no line, and apply_list puts the 0 back when the line is absent.
  if (list.leading != 0 && area[0] != 0) lines.push_back(hex_line(leading_words, area.first(1)));
  const ListWalk walk = list.walk(area);
  add_records(lines, area, walk.records, list.rows);
  add_list_end(lines, area.subspan(walk.end), 0);
  return lines.empty() ? std::string(none_text) : joined_lines(lines);
}

std::optional<std::string> apply_list(Configuration& config, const GlyphList& list,
                                      std::string_view text) {
  if (text == no_bytes) return put_area(config, list.area, {});
  const std::vector<std::string_view> lines =
      text == none_text ? std::vector<std::string_view>{} : value_lines(text);
  std::size_t first = 0;
  Bytes bytes;
  // For the replacements, "leading byte 01" on its own becomes the bytes 01 00: the leading byte,
  // no records and the default end mark.
  if (list.leading != 0) {
    std::uint8_t leading = 0;
    if (!lines.empty() && lines[0].starts_with(leading_words)) {
      const auto byte = read_hex_bytes(lines[0].substr(leading_words.size()));
      if (!byte || byte->size() != 1) {
        return on_value_line(1, lines[0], "\"leading byte\" and one byte in hexadecimal");
      }
      leading = byte->front();
      first = 1;
    }
    bytes.push_back(leading);
  }
  Bytes end{0};
  std::size_t last = lines.size();
  // The list end is taken off the back first, so that read_records gets record lines alone.
  if (last > first && lines[last - 1].starts_with(list_end_words)) {
    auto given = read_list_end(lines[last - 1]);
    // What a walk leaves: the end mark and what follows it, or a record the area cuts short.
    const std::size_t record = 1 + list.rows;
    // Bytes that do not begin with 00 are accepted only when they are fewer than a record has; a
    // full record's worth would be walked as one more record the next time the list is shown.
    if (!given || (!given->empty() && (*given)[0] != 0 && given->size() >= record)) {
      return on_value_line(last, lines[last - 1],
                           "\"end of the list:\" and bytes in hexadecimal that begin with "
                           "the end mark 00, or \"missing\"");
    }
    end = *given;
    --last;
  }
  auto records =
      read_records(std::span(lines).subspan(first, last - first), first, list.rows, true);
  if (auto* refused = std::get_if<std::string>(&records)) return *refused;
  const Bytes& body = std::get<Bytes>(records);
  bytes.insert(bytes.end(), body.begin(), body.end());
  bytes.insert(bytes.end(), end.begin(), end.end());
  return put_area(config, list.area, bytes);
}

ConfigField list_field(std::string name, const GlyphList& list) {
  // Both callbacks keep a reference to the list, which must outlive the field; the two constants
  // above have static storage.
  ConfigField field = area_field(
      std::move(name), list.area,
      [&list](const ConfigImage& image) { return show_list(image, list); },
      [&list](Configuration& config, std::string_view text) {
        return apply_list(config, list, text);
      });
  field.json.form = JsonForm::lines;
  return field;
}

}  // namespace

ConfigField replacements_field() {
  return list_field(replacements_name(), replacements);
}

ConfigField large_fonts_field() {
  return list_field(large_fonts_name(), large_fonts);
}

}  // namespace qv::fonts
