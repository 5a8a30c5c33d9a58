/*
 * Computes where each glyph, code and label of the font sheet stands, and where each glyph's rows
 * are stored in the image. lay_out_sheet passes one running y through the five groups, and each
 * group starts where the one before left it. Standard, buffer, large and small glyphs go through a
 * GroupPlacer, while special fonts, which carry long names, are placed four to a row by hand.
 * Drawing, reading back and import all work from the resulting FontSheet, so a change to a size or
 * to the group order moves the positions at which an already drawn sheet is read.
 */
#include <cstdio>

#include "editors/fonts/font_field_names.h"
#include "editors/fonts/font_layout.h"
#include "editors/fonts/font_lists.h"
#include "editors/fonts/font_sheet.h"
#include "editors/fonts/working_table.h"
#include "image/area_table.h"

namespace qv::fonts {

namespace {

constexpr int margin = 8;
constexpr int char_width = 8;
constexpr int label_height = 14;  // nine rows of a label's characters and a gap
constexpr int code_gap = 3;       // between a code and its glyph's grid
// Two code digits take 16 pixels, the gap 3 and an 8-column grid 8 * 4 + 1 = 33, together 52,
// which leaves 8 before the next entry.
constexpr int entry_width = 60;   // a code and an 8-pixel glyph, and the gap to the next
constexpr int row_gap = 6;
constexpr int group_gap = 8;
constexpr int per_row = 16;
constexpr int special_width = 240;  // the longest special font's name and a gap
constexpr int specials_per_row = 4;
// 2 * 8 + 16 * 60 = 976 pixels; four special fonts of 240 fill the same 960 between the margins.
constexpr int sheet_width = 2 * margin + per_row * entry_width;

// The mask keeps the text to two digits, which with the closing zero fill the array. The digit
// count is only a minimum, so one digit needs a value below 16.
std::string hex_code(unsigned value, int digits) {
  char text[3];
  std::snprintf(text, sizeof text, "%0*X", digits, value & 0xFF);
  return text;
}

// The area must be a view into this image's tail_image, since the index comes from the distance
// between the two pointers. Being an index, it also holds in a copy of the image, where
// sheet_field_values writes.
std::size_t tail_index(const ConfigImage& image, std::span<const std::uint8_t> area,
                       std::size_t offset) {
  return static_cast<std::size_t>(area.data() - image.tail_image.data()) + offset;
}

// Does no range check: the caller must know that all `count` bytes lie inside. The list walks
// ensure this by returning whole records only.
std::vector<std::uint8_t> rows_at(std::span<const std::uint8_t> bytes, std::size_t at,
                                  std::size_t count) {
  const auto first = bytes.begin() + static_cast<long>(at);
  return {first, first + static_cast<long>(count)};
}

// Places glyphs with their codes in rows of sixteen below the group's label.
class GroupPlacer {
 public:
  // y is held by reference, so the caller's position moves as glyphs are placed.
  GroupPlacer(FontSheet& sheet, int& y, std::string label, int code_digits)
      : sheet_(sheet), y_(y), digits_(code_digits) {
    sheet_.labels.push_back({margin, y_, std::move(label)});
    y_ += label_height;
  }
  // Closes a row that place() left unfinished; a full row has already moved y. With 20 glyphs, 16
  // advance y in place() and the last 4 do so here. The next group may start only after this has
  // run, which is why add_buffers makes its placer inside the loop.
  ~GroupPlacer() {
    if (count_ % per_row != 0) y_ += tallest_ + row_gap;
    y_ += group_gap;
  }
  // A copy would run the destructor a second time and move the shared y twice.
  GroupPlacer(const GroupPlacer&) = delete;
  GroupPlacer& operator=(const GroupPlacer&) = delete;

  void place(SheetGlyph glyph) {
    const int left = margin + (count_ % per_row) * entry_width;
    // One pixel lower than the grid's top, so the code starts level with the glyph's first row of
    // squares.
    sheet_.labels.push_back({left, y_ + 1, hex_code(glyph.code, digits_)});
    glyph.left = left + digits_ * char_width + code_gap;
    glyph.top = y_;
    // Must come before the move below, because the height is computed from the glyph's rows.
    tallest_ = std::max(tallest_, glyph.height());
    sheet_.glyphs.push_back(std::move(glyph));
    if (++count_ % per_row == 0) {
      y_ += tallest_ + row_gap;
      tallest_ = 0;
    }
  }

 private:
  FontSheet& sheet_;
  int& y_;
  int digits_;
  int count_ = 0;
  int tallest_ = 0;
};

// Shows the table with the replacements applied, not the bare list, so codes without a replacement
// appear too. Those have no kept_at, and a change to one later becomes a new record.
void add_standard(FontSheet& sheet, const ConfigImage& image, int& y) {
  WorkingFontTable table{};
  CharMarks marks{};
  build_working_table(image, table, marks);
  apply_replacements(image, table, marks);
  const auto area = area_bytes(image, edat::Area::font_replacements);
  std::array<std::optional<std::size_t>, code_count> kept{};
  for (const std::size_t record : walk_replacements(area).records) {
    // The place is one past the record's code byte, at its first row. When a code is listed twice,
    // the later record's place is kept.
    kept[area[record]] = tail_index(image, area, record + 1);
  }
  GroupPlacer group(sheet, y, "Standard Font Table", 2);
  for (std::size_t code = 0; code < code_count; ++code) {
    SheetGlyph glyph;
    glyph.code = static_cast<std::uint8_t>(code);
    glyph.rows.assign(table[code].begin(), table[code].end());
    glyph.kept_at = kept[code];
    glyph.marked = marks[code] != 0;
    group.place(std::move(glyph));
  }
}

void add_buffers(FontSheet& sheet, const ConfigImage& image, int& y) {
  const auto area = area_bytes(image, edat::Area::auxiliary_fonts);
  for (const BufferPlace& buffer : walk_font_buffers(area).buffers) {
    const std::uint8_t number = area[buffer.offset];
    GroupPlacer group(sheet, y, buffer_name() + " " + std::to_string(number), 2);
    for (std::size_t k = 0; k < buffer.records; ++k) {
      // Record 2 of a buffer at offset 0 starts at 0 + 2 + 2 * 10 = 22, with its code there and
      // its rows from 23. Counting to buffer.records, not to the stored count, keeps a cut-short
      // buffer inside the area.
      const std::size_t at = buffer.offset + buffer_header_length + k * replacement_record_length;
      SheetGlyph glyph;
      glyph.font = SheetFont::buffer;
      glyph.buffer = number;
      glyph.code = area[at];
      glyph.rows = rows_at(area, at + 1, glyph_rows);
      glyph.kept_at = tail_index(image, area, at + 1);
      group.place(std::move(glyph));
    }
  }
}

void add_large(FontSheet& sheet, const ConfigImage& image, int& y) {
  const auto area = area_bytes(image, edat::Area::large_fonts);
  GroupPlacer group(sheet, y, large_fonts_name(), 2);
  for (const std::size_t record : walk_large_fonts(area).records) {
    SheetGlyph glyph;
    glyph.font = SheetFont::large;
    glyph.code = area[record];
    glyph.rows = rows_at(area, record + 1, large_glyph_rows);
    glyph.kept_at = tail_index(image, area, record + 1);
    group.place(std::move(glyph));
  }
}

// Each under its menu name, four to a row.
void add_specials(FontSheet& sheet, const ConfigImage& image, int& y) {
  const auto table = image.edat_span(special_font_offset, special_font_length);
  for (std::size_t i = 0; i < special_font_count && !table.empty(); ++i) {
    const int column = static_cast<int>(i) % specials_per_row;
    const int left = margin + column * special_width;
    sheet.labels.push_back({left, y, special_font_name(i)});
    SheetGlyph glyph;
    glyph.font = SheetFont::special;
    glyph.code = static_cast<std::uint8_t>(i);
    glyph.rows = rows_at(table, i * glyph_rows, glyph_rows);
    glyph.kept_at =
        image.edat_field(static_cast<std::uint16_t>(special_font_offset + i * glyph_rows));
    glyph.left = left;
    glyph.top = y + label_height;
    // Taken before the move, as the rows are gone afterwards.
    const int height = glyph.height();
    sheet.glyphs.push_back(std::move(glyph));
    // Fifteen fonts leave the last row one short: index 14 stands in column 2, so the second
    // condition has to close that row.
    if (column == specials_per_row - 1 || i + 1 == special_font_count) {
      y += label_height + height + row_gap;
    }
  }
  y += group_gap;
}

void add_small(FontSheet& sheet, const ConfigImage& image, int& y) {
  const auto table = image.edat_span(small_font_offset, small_font_length);
  // Leaves before the placer exists, so a missing table adds neither a label nor a gap.
  if (table.empty()) return;
  GroupPlacer group(sheet, y, small_font_name() + " Table", 1);
  for (std::size_t d = 0; d < hex_digits; ++d) {
    SheetGlyph glyph;
    glyph.font = SheetFont::small;
    glyph.code = static_cast<std::uint8_t>(d);
    glyph.columns = 4;
    glyph.stored_shift = 4;
    for (std::size_t r = 0; r < small_glyph_rows; ++r) {
      // Moves the four pixels to bits 7 to 4, where drawing and reading look for them: 0x09
      // becomes 0x90. stored_shift records the way back.
      glyph.rows.push_back(static_cast<std::uint8_t>(table[d * small_glyph_rows + r] << 4));
    }
    glyph.kept_at =
        image.edat_field(static_cast<std::uint16_t>(small_font_offset + d * small_glyph_rows));
    group.place(std::move(glyph));
  }
}

}  // namespace

FontSheet lay_out_sheet(const ConfigImage& image) {
  FontSheet sheet;
  int y = margin;
  add_standard(sheet, image, y);
  add_buffers(sheet, image, y);
  add_large(sheet, image, y);
  add_specials(sheet, image, y);
  add_small(sheet, image, y);
  sheet.width = sheet_width;
  // Each way through the last group ends with a group_gap below it, which the bottom margin
  // replaces.
  sheet.height = y - group_gap + margin;
  return sheet;
}

std::string sheet_glyph_name(const SheetGlyph& glyph) {
  switch (glyph.font) {
    case SheetFont::standard:
      return "code " + hex_code(glyph.code, 2) + " of the standard font table";
    case SheetFont::buffer:
      return buffer_name() + " " + std::to_string(glyph.buffer) + " code " +
             hex_code(glyph.code, 2);
    case SheetFont::large:
      return large_fonts_name() + " code " + hex_code(glyph.code, 2);
    case SheetFont::special:
      return special_font_name(glyph.code);
    case SheetFont::small:
      return small_font_name() + " " + hex_code(glyph.code, 1);
  }
  return {};
}

}  // namespace qv::fonts
