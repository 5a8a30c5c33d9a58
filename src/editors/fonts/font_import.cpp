/*
 * Turns a console font's printable characters into new values for the word processor's font
 * fields. import_target reads where the glyphs go, and imported_field_values checks the font's
 * size against that target before it looks at a glyph. It then lays out the image's present sheet
 * and sorts each character into a change to an existing glyph, a new record, or nothing when the
 * rows already agree. sheet_field_values turns both lists into field texts; the image itself is
 * not written.
 */
#include "editors/fonts/font_import.h"

#include <charconv>

#include "editors/fonts/font_layout.h"

namespace qv::fonts {

namespace {

constexpr std::string_view buffer_prefix = "buffer:";
constexpr std::size_t smallest_large = 14;

// Rows not covered stay 0, which is dark. 14 rows in a height of 18 give top = 2, with two dark
// rows on either side; 15 rows give top = 1, with one above and two below.
std::vector<std::uint8_t> placed(const std::vector<std::uint8_t>& rows, std::size_t height) {
  std::vector<std::uint8_t> cell(height, 0);
  const std::size_t top = height == glyph_rows ? 0 : (height - rows.size()) / 2;
  for (std::size_t r = 0; r < rows.size() && top + r < height; ++r) cell[top + r] = rows[r];
  return cell;
}

}  // namespace

std::optional<ImportTarget> import_target(std::string_view text) {
  if (text == "standard") return ImportTarget{SheetFont::standard, 0};
  if (text == "large") return ImportTarget{SheetFont::large, 0};
  if (!text.starts_with(buffer_prefix)) return std::nullopt;
  const std::string_view digits = text.substr(buffer_prefix.size());
  unsigned number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // An empty number fails in from_chars, "3x" stops before the end, and 0 or 17 is out of range.
  // The range test also comes before the cast to one byte, so 300 is refused instead of wrapping
  // to 44.
  if (error != std::errc{} || end != digits.data() + digits.size() || number < 1 ||
      number > highest_buffer) {
    return std::nullopt;
  }
  return ImportTarget{SheetFont::buffer, static_cast<std::uint8_t>(number)};
}

std::variant<std::vector<FieldValue>, std::string> imported_field_values(const ConfigImage& image,
                                                                         const PsfFont& font,
                                                                         ImportTarget target) {
  const std::string size = std::to_string(font.width) + " x " + std::to_string(font.height);
  if (font.width != 8) {
    return "its glyphs are " + size +
           " pixels, and only fonts 8 pixels wide fit the word processor's glyphs";
  }
  const bool large = target.font == SheetFont::large;
  if (large && (font.height < smallest_large || font.height > large_glyph_rows)) {
    return "its glyphs are " + size + " pixels; the large fonts take 8 x 14 to 8 x 18";
  }
  if (!large && font.height != 8 && font.height != glyph_rows) {
    return "its glyphs are " + size + " pixels; the 8 x 9 glyphs take 8 x 8 or 8 x 9" +
           (font.height >= smallest_large && font.height <= large_glyph_rows
                ? " (--into=large takes this one)"
                : "");
  }
  const FontSheet sheet = lay_out_sheet(image);
  std::vector<SheetChange> changes;
  std::vector<NewRecord> new_records;
  for (std::size_t k = 0; k < printable_count; ++k) {
    // A character the font lacks is skipped, so the target keeps the glyph it has for that code.
    if (!font.printable[k]) continue;
    const auto code = static_cast<std::uint8_t>(printable_first + k);
    const std::vector<std::uint8_t> rows =
        placed(*font.printable[k], large ? large_glyph_rows : glyph_rows);
    std::optional<std::size_t> found;
    for (std::size_t g = 0; g < sheet.glyphs.size() && !found; ++g) {
      const SheetGlyph& glyph = sheet.glyphs[g];
      if (glyph.font == target.font && glyph.buffer == target.buffer && glyph.code == code) {
        found = g;
      }
    }
    // The sheet lists a standard glyph for each of the 256 codes, so only buffers and large fonts
    // come here.
    if (!found) {
      new_records.push_back({target.font, target.buffer, code, rows});
    } else if (sheet.glyphs[*found].rows != rows) {
      changes.push_back({*found, rows});
    }
  }
  return sheet_field_values(image, sheet, changes, std::move(new_records));
}

}  // namespace qv::fonts
