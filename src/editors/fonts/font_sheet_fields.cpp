/*
 * Turns edited glyphs into the text values of the font fields that hold them. Glyphs with a stored
 * place are written into a private copy of the image, and the fields' own show functions then
 * produce the text from that copy. Glyphs without a place, and the caller's new records, are added
 * to that text as extra lines. field_of ties the steps together: the name it builds marks a field
 * as touched and later picks the records that belong to it.
 */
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

// The result is compared with ConfigField::name, so it must match that name exactly. The code
// matters only for special fonts, as an index, and for small ones, as a digit: 0x0A gives "A".
std::string field_of(SheetFont font, std::uint8_t buffer, std::uint8_t code) {
  switch (font) {
    case SheetFont::standard:
      return replacements_name();
    case SheetFont::buffer:
      return buffer_name() + " " + std::to_string(buffer);
    case SheetFont::large:
      return large_fonts_name();
    case SheetFont::special:
      return special_font_name(code);
    case SheetFont::small: {
      char digit[2];
      std::snprintf(digit, sizeof digit, "%X", code & 0x0F);
      return small_font_name() + " " + digit;
    }
  }
  return {};
}

// A new record's rows as its list shows them, each behind its code.
void add_new_record(std::vector<std::string>& lines, const NewRecord& record) {
  char prefix[4];
  std::snprintf(prefix, sizeof prefix, "%02X ", record.code);
  for (const std::uint8_t row : record.rows) lines.push_back(prefix + art_row(row, row_columns));
}

// A list's value with new records at its end, before what may follow its end mark.
std::string with_records(const std::string& value, const std::vector<std::string>& records) {
  std::vector<std::string> lines;
  // These two texts stand for a list without records, so they are dropped; kept, they would become
  // a line in front of the first new record.
  if (value != none_text && value != "empty") {
    for (const std::string_view line : value_lines(value)) lines.emplace_back(line);
  }
  // Without an end-mark line find_if returns end(), and the records are simply appended.
  const auto end = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with(list_end_words);
  });
  lines.insert(end, records.begin(), records.end());
  return joined_lines(lines);
}

}  // namespace

std::variant<std::vector<FieldValue>, std::string> sheet_field_values(
    const ConfigImage& image, const FontSheet& sheet, const std::vector<SheetChange>& changes,
    std::vector<NewRecord> new_records) {
  // The changes are laid into a copy, whose fields then show the values the text gives.
  auto changed = std::make_unique<ConfigImage>(image);
  std::vector<std::string> fields;
  // Several glyphs often share one field, so a name is kept once. The order here does not matter:
  // the result follows the order of font_fields().
  const auto touch = [&fields](std::string name) {
    if (std::find(fields.begin(), fields.end(), name) == fields.end()) {
      fields.push_back(std::move(name));
    }
  };
  for (const SheetChange& change : changes) {
    const SheetGlyph& glyph = sheet.glyphs[change.glyph];
    if (glyph.kept_at) {
      for (std::size_t r = 0; r < change.rows.size(); ++r) {
        // Undoes the shift made for the sheet: a small digit's row 0x90 is stored as 0x09, which
        // leaves the upper four bits 0.
        changed->tail_image[*glyph.kept_at + r] =
            static_cast<std::uint8_t>(change.rows[r] >> glyph.stored_shift);
      }
    } else {
      new_records.push_back({glyph.font, glyph.buffer, glyph.code, change.rows});
    }
    touch(field_of(glyph.font, glyph.buffer, glyph.code));
  }
  for (const NewRecord& record : new_records) {
    // Code 0 closes a list, so its glyph on the standard sheet has no stored place, and a change
    // to it arrives here as a new record. The check stands before any value is built, so a refusal
    // returns no partial result.
    if (record.code == 0) {
      return "code 00 can have no glyph of its own in " +
             field_of(record.font, record.buffer, record.code) + " (it would end the list)";
    }
    touch(field_of(record.font, record.buffer, record.code));
  }
  const ConfigSection section = font_fields();
  std::vector<FieldValue> values;
  for (const ConfigField& field : section.fields) {
    if (std::find(fields.begin(), fields.end(), field.name) == fields.end()) continue;
    std::vector<std::string> records;
    for (const NewRecord& record : new_records) {
      if (field_of(record.font, record.buffer, record.code) == field.name) {
        add_new_record(records, record);
      }
    }
    // Shown from the copy, so changes made in place are already in the text before new lines are
    // added.
    const std::string shown = field.show(*changed);
    values.push_back({field.name, records.empty() ? shown : with_records(shown, records)});
  }
  return values;
}

}  // namespace qv::fonts
