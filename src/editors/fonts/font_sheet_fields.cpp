#include <algorithm>
#include <cstdio>
#include <memory>

#include "editors/fonts/font_field_names.h"
#include "editors/fonts/font_fields.h"
#include "editors/fonts/font_sheet.h"
#include "editors/fonts/glyph_text.h"
#include "text/value_lines.h"

namespace qv::fonts {

namespace {

std::string field_of(const SheetGlyph& glyph) {
  switch (glyph.font) {
    case SheetFont::standard:
      return replacements_name();
    case SheetFont::buffer:
      return buffer_name() + " " + std::to_string(glyph.buffer);
    case SheetFont::large:
      return large_fonts_name();
    case SheetFont::special:
      return special_font_name(glyph.code);
    case SheetFont::small: {
      char digit[2];
      std::snprintf(digit, sizeof digit, "%X", glyph.code & 0x0F);
      return small_font_name() + " " + digit;
    }
  }
  return {};
}

// A new replacement's rows as the list shows them, each behind its code.
void add_new_record(std::vector<std::string>& lines, std::uint8_t code,
                    const std::vector<std::uint8_t>& rows) {
  char prefix[4];
  std::snprintf(prefix, sizeof prefix, "%02X ", code);
  for (const std::uint8_t row : rows) lines.push_back(prefix + art_row(row, row_columns));
}

}  // namespace

std::variant<std::vector<FieldValue>, std::string> sheet_field_values(
    const ConfigImage& image, const FontSheet& sheet, const std::vector<SheetChange>& changes) {
  // The changes are laid into a copy, whose fields then show the values the text gives.
  auto changed = std::make_unique<ConfigImage>(image);
  std::vector<std::string> fields;
  std::vector<std::string> new_records;
  for (const SheetChange& change : changes) {
    const SheetGlyph& glyph = sheet.glyphs[change.glyph];
    if (glyph.kept_at) {
      for (std::size_t r = 0; r < change.rows.size(); ++r) {
        changed->tail_image[*glyph.kept_at + r] =
            static_cast<std::uint8_t>(change.rows[r] >> glyph.stored_shift);
      }
    } else if (glyph.code == 0) {
      return "the sheet draws " + sheet_glyph_name(glyph) +
             " anew, and code 00 can have no replacement (it would end the list)";
    } else {
      add_new_record(new_records, glyph.code, change.rows);
    }
    const std::string name = field_of(glyph);
    if (std::find(fields.begin(), fields.end(), name) == fields.end()) fields.push_back(name);
  }
  const ConfigSection section = font_fields();
  std::vector<FieldValue> values;
  for (const ConfigField& field : section.fields) {
    if (std::find(fields.begin(), fields.end(), field.name) == fields.end()) continue;
    std::string value = field.show(*changed);
    if (field.name == replacements_name() && !new_records.empty()) {
      // New records go at the list's end, before what may follow its end mark.
      std::vector<std::string> lines;
      if (value != none_text) {
        for (const std::string_view line : value_lines(value)) lines.emplace_back(line);
      }
      const auto end = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with(list_end_words);
      });
      lines.insert(end, new_records.begin(), new_records.end());
      value = joined_lines(lines);
    }
    values.push_back({field.name, std::move(value)});
  }
  return values;
}

}  // namespace qv::fonts
