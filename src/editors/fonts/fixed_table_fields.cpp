/*
 * Describes the special fonts, the small digits and the font attribute table as text fields that
 * can be shown and read back. Each field carries closures: `show` turns the image's bytes into
 * lines, and `apply` parses such lines, returning nothing when they were taken or the reason for
 * refusal as text. The whole value is checked before the first byte is copied into the image, so a
 * refused text changes nothing and does not mark the configuration modified. The attribute table
 * also has a `restore`, which accepts values that an edit may not introduce.
 */
#include "editors/fonts/fixed_table_fields.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "editors/fonts/font_field_names.h"
#include "editors/fonts/font_layout.h"
#include "editors/fonts/glyph_text.h"
#include "text/blanks.h"
#include "text/byte_cells.h"
#include "text/number_text.h"
#include "text/value_lines.h"
#include "text/value_text.h"

namespace qv::fonts {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t small_columns = 4;
constexpr std::size_t grid_columns = 16;
constexpr std::string_view stored_words = "stored as";
// A load finds the fixed tables inside the file; a table that is not is never written.
constexpr std::string_view outside = "a table inside the file";

}  // namespace

// The closures capture the offset by value, so the field stays usable after this function has
// returned.
ConfigField special_font_field(std::size_t index) {
  const auto offset = static_cast<std::uint16_t>(special_font_offset + glyph_rows * index);
  ConfigField field;
  field.name = special_font_name(index);
  field.offset = offset;
  field.length = glyph_rows;
  field.json.form = JsonForm::lines;
  field.show = [offset](const ConfigImage& image) {
    return joined_lines(glyph_lines(image.edat_span(offset, glyph_rows), row_columns));
  };
  field.apply = [offset](Configuration& config,
                         std::string_view text) -> std::optional<std::string> {
    const std::vector<std::string_view> lines = value_lines(text);
    if (lines.size() != glyph_rows) return glyph_form(glyph_rows, row_columns);
    auto read = read_glyph(lines, row_columns);
    // The reader yields either the rows or a refusal, and a refusal is handed on unchanged.
    if (auto* refused = std::get_if<std::string>(&read)) return std::move(*refused);
    const Bytes& rows = std::get<Bytes>(read);
    const auto stored = config.image.edat_span(offset, glyph_rows);
    // The size is compared before the copy, which would otherwise write past a short span.
    if (stored.size() != glyph_rows) return std::string(outside);
    std::copy(rows.begin(), rows.end(), stored.begin());
    config.config_modified = true;
    return std::nullopt;
  };
  return field;
}

// A digit's four pixels are bits 3 to 0. The bits above them, which the small-font editor clears
// when it stores the table, are shown only when a restored file brought some, and are put back
// as such a file would.
ConfigField small_font_field(std::size_t digit) {
  const auto offset = static_cast<std::uint16_t>(small_font_offset + small_glyph_rows * digit);
  ConfigField field;
  // The digit is 0 to 15, so dropping the first character of its two-digit hexadecimal form leaves
  // the one that matters.
  field.name = small_font_name() + " " + hex_byte(static_cast<std::uint8_t>(digit)).substr(1);
  field.offset = offset;
  field.length = small_glyph_rows;
  field.json.form = JsonForm::lines;
  field.show = [offset](const ConfigImage& image) {
    const auto stored = image.edat_span(offset, small_glyph_rows);
    Bytes drawn;
    // Moves the pixels to the high bits, where the four columns are drawn from: 0x06 becomes 0x60.
    // The upper bits fall out here, which is why they need a line of their own.
    for (const std::uint8_t row : stored) drawn.push_back(static_cast<std::uint8_t>(row << 4));
    std::vector<std::string> lines = glyph_lines(drawn, small_columns);
    // Tables without upper bits get five lines, others a sixth with the raw bytes.
    if (std::any_of(stored.begin(), stored.end(), [](std::uint8_t b) { return (b >> 4) != 0; })) {
      lines.push_back(hex_line(stored_words, stored));
    }
    return joined_lines(lines);
  };
  field.apply = [offset](Configuration& config,
                         std::string_view text) -> std::optional<std::string> {
    const std::vector<std::string_view> lines = value_lines(text);
    // Five rows, or five rows and the "stored as" line. Without that line the upper four bits are
    // written as zero.
    if (lines.size() != small_glyph_rows && lines.size() != small_glyph_rows + 1) {
      return glyph_form(small_glyph_rows, small_columns);
    }
    const auto now = config.image.edat_span(offset, small_glyph_rows);
    if (now.size() != small_glyph_rows) return std::string(outside);
    auto read = read_glyph(std::span(lines).first(small_glyph_rows), small_columns);
    if (auto* refused = std::get_if<std::string>(&read)) return std::move(*refused);
    Bytes rows = std::get<Bytes>(read);
    // Back from the drawing position to the stored one, 0x60 to 0x06, so the rows can be compared
    // with the given bytes.
    for (std::uint8_t& row : rows) row = static_cast<std::uint8_t>(row >> 4);
    if (lines.size() > small_glyph_rows) {
      const std::string_view line = lines[small_glyph_rows];
      const auto given = line.starts_with(stored_words)
                             ? read_hex_bytes(line.substr(stored_words.size()))
                             : std::nullopt;
      bool kept = given && given->size() == small_glyph_rows;
      for (std::size_t k = 0; kept && k < small_glyph_rows; ++k) {
        // The sixth line may add upper bits but not contradict the picture: for a row of 0x06 it
        // may say 16, since 0x16 & 0x0F is 6, but not 17.
        kept = ((*given)[k] & 0x0F) == rows[k];
      }
      if (!kept) {
        return on_value_line(small_glyph_rows + 1, line,
                             "\"stored as\" and 5 bytes in hexadecimal whose lower four bits are "
                             "the rows above");
      }
      // Takes the bytes as given, upper bits included, in place of the ones read from the picture.
      rows = *given;
    }
    std::copy(rows.begin(), rows.end(), now.begin());
    config.config_modified = true;
    return std::nullopt;
  };
  return field;
}

// A grid as the attribute editor shows it, 16 entries to a line behind the first one's number.
ConfigField attribute_field() {
  ConfigField field;
  field.name = attribute_table_name();
  field.offset = attribute_table_offset;
  field.length = attribute_entries;
  field.json.form = JsonForm::lines;
  // Right-aligned in three places, and a blank in front of a number of three digits, which only
  // a restored file can bring.
  const auto cell = [](unsigned value) {
    const std::string text = std::to_string(value);
    // 7 gets two blanks, 16 gets one and 200 gets one, so there is a blank before each number and
    // the line can be split into words again when it is read.
    return std::string(text.size() < 3 ? 3 - text.size() : 1, ' ') + text;
  };
  field.show = [cell](const ConfigImage& image) {
    const auto table = image.edat_span(attribute_table_offset, attribute_entries);
    std::vector<std::string> lines;
    for (std::size_t first = 0; first < table.size(); first += grid_columns) {
      const std::string label = std::to_string(first);
      std::string line = std::string(3 - label.size(), ' ') + label + ":";
      // Reads a full line of 16 each time, so the table's length must be a multiple of 16.
      for (std::size_t k = 0; k < grid_columns; ++k) line += cell(table[first + k]);
      lines.push_back(line);
    }
    return joined_lines(lines);
  };
  // Shared by `apply` and `restore`, which differ only in the rule they pass for font numbers
  // above the highest one.
  const auto put = [](Configuration& config, std::string_view text,
                      ValueRules rules) -> std::optional<std::string> {
    const std::vector<std::string_view> lines = value_lines(text);
    const std::size_t rows = attribute_entries / grid_columns;
    const auto now = config.image.edat_span(attribute_table_offset, attribute_entries);
    if (now.size() != attribute_entries) return std::string(outside);
    if (lines.size() != rows) return "16 lines of 16 font numbers, each behind its first entry";
    // Collects the whole table first, so a bad number in the last line leaves the image as it was.
    Bytes table;
    for (std::size_t g = 0; g < rows; ++g) {
      const std::string label = std::to_string(g * grid_columns) + ":";
      const std::vector<std::string_view> words = blank_separated(lines[g]);
      // Expects 17 words, the label and 16 numbers. The label must match the line's place, "48:"
      // on the fourth line, so swapped or missing lines are noticed.
      if (words.size() != grid_columns + 1 || words[0] != label) {
        return on_value_line(g + 1, lines[g], "\"" + label + "\" and 16 font numbers");
      }
      for (std::size_t k = 0; k < grid_columns; ++k) {
        const auto number = read_decimal(words[k + 1]);
        const std::size_t e = g * grid_columns + k;
        // A value the editor would not write is kept where a file brought it, never made; a
        // backup brings it from the file it was dumped from, as a restore of the table does.
        const unsigned highest = rules == ValueRules::backup ? 0xFF : highest_font;
        // On an edit, 200 passes only where the image already holds 200 for that entry. From a
        // backup anything up to 255 passes, and a larger number is refused either way because no
        // stored byte can equal it. The narrowing below therefore loses nothing.
        if (!number || (*number > highest && *number != now[e])) {
          return on_value_line(g + 1, lines[g],
                               "a font number 0 to 16 for entry " + std::to_string(e));
        }
        table.push_back(static_cast<std::uint8_t>(*number));
      }
    }
    std::copy(table.begin(), table.end(), now.begin());
    config.config_modified = true;
    return std::nullopt;
  };
  field.apply = [put](Configuration& config, std::string_view text) {
    return put(config, text, ValueRules::edit);
  };
  // Both closures hold their own copy of `put`, so neither depends on this function's locals.
  field.restore = [put](Configuration& config, std::string_view text) {
    return put(config, text, ValueRules::backup);
  };
  return field;
}

}  // namespace qv::fonts
