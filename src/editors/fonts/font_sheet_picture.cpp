/*
 * Draws a laid-out font sheet as a picture and reads an edited picture back into changed glyphs.
 * Both directions take their positions from the same FontSheet and the same pitch, so a square is
 * sampled exactly where it was drawn. Reading first checks the picture's size, then each glyph's
 * outer frame, and only then samples its squares; the first mismatch ends it with a message.
 * Labels, marks and inner grid lines are drawn for the eye and are never read back.
 */
#include <cstdlib>

#include "editors/fonts/font_sheet.h"
#include "platform/terminal/ram_font.h"

namespace qv::fonts {

namespace {

constexpr int pitch = sheet_scale + 1;  // a square and the grid line before it
constexpr int char_width = 8;
// The font menu's replacement mark, a caret, drawn under the code.
constexpr std::array<std::uint8_t, 3> mark_rows{0x08, 0x14, 0x22};
constexpr int mark_below = 11;
// How far a grid pixel may stray from the grid's grey and still be the grid.
constexpr int grid_tolerance = 0x30;

void draw_bits(RgbPicture& picture, int left, int top, std::uint8_t bits, Rgb colour) {
  for (int x = 0; x < char_width; ++x) {
    if (bits & (0x80 >> x)) picture.put(left + x, top, colour);
  }
}

void draw_label(RgbPicture& picture, const SheetLabel& label) {
  int left = label.left;
  for (const char c : label.text) {
    const Glyph& glyph = ram_font_glyph(static_cast<std::uint8_t>(c));
    for (std::size_t row = 0; row < glyph.size(); ++row) {
      draw_bits(picture, left, label.top + static_cast<int>(row), glyph[row], sheet_label);
    }
    left += char_width;
  }
}

// Grid lines fall on multiples of 4, so eight columns have lines at 0, 4 and so on to 32, the last
// pixel of the width of 33. The square of column 1 fills pixels 5 to 7 between two lines.
void draw_glyph(RgbPicture& picture, const SheetGlyph& glyph) {
  for (int y = 0; y < glyph.height(); ++y) {
    for (int x = 0; x < glyph.width(); ++x) {
      if (x % pitch == 0 || y % pitch == 0) picture.put(glyph.left + x, glyph.top + y, sheet_grid);
    }
  }
  for (std::size_t r = 0; r < glyph.rows.size(); ++r) {
    for (std::size_t c = 0; c < glyph.columns; ++c) {
      if ((glyph.rows[r] & (0x80 >> c)) == 0) continue;
      const int left = glyph.left + 1 + static_cast<int>(c) * pitch;
      const int top = glyph.top + 1 + static_cast<int>(r) * pitch;
      for (int y = 0; y < sheet_scale; ++y) {
        for (int x = 0; x < sheet_scale; ++x) picture.put(left + x, top + y, sheet_lit);
      }
    }
  }
}

// Each channel may lie between 0x20 and 0x80. The black background and the white of a lit square
// both fall outside, so a shifted grid shows up as soon as its frame line meets either.
bool is_grid(Rgb pixel) {
  const auto near = [](std::uint8_t value, std::uint8_t want) {
    return std::abs(int{value} - int{want}) <= grid_tolerance;
  };
  return near(pixel.red, sheet_grid.red) && near(pixel.green, sheet_grid.green) &&
         near(pixel.blue, sheet_grid.blue);
}

// The first pixel of the glyph's outer grid line that is not grid; only the frame is held to
// the layout, so that a brush that strays over an inner line loses nothing.
std::optional<std::pair<int, int>> frame_fault(const SheetGlyph& glyph, const RgbPicture& picture) {
  // The frame's last line lies inside the width, hence the 1 taken off. The pixels are read
  // without a bounds check here, so read_sheet compares the sizes first.
  const int right = glyph.left + glyph.width() - 1;
  const int bottom = glyph.top + glyph.height() - 1;
  for (int x = glyph.left; x <= right; ++x) {
    for (const int y : {glyph.top, bottom}) {
      if (!is_grid(picture.pixel(x, y))) return std::pair{x, y};
    }
  }
  for (int y = glyph.top; y <= bottom; ++y) {
    for (const int x : {glyph.left, right}) {
      if (!is_grid(picture.pixel(x, y))) return std::pair{x, y};
    }
  }
  return std::nullopt;
}

bool lit(Rgb pixel) {
  // The channels' average must reach 128, a sum of 384. The grid's grey gives 240 and counts as
  // dark; the orange of the marks gives 447 and would count as lit.
  return int{pixel.red} + int{pixel.green} + int{pixel.blue} >= 3 * 128;
}

}  // namespace

RgbPicture draw_sheet(const FontSheet& sheet) {
  RgbPicture picture(sheet.width, sheet.height, sheet_background);
  for (const SheetLabel& label : sheet.labels) draw_label(picture, label);
  for (const SheetGlyph& glyph : sheet.glyphs) {
    draw_glyph(picture, glyph);
    if (!glyph.marked) continue;
    // Under the code, which stands at the left of the glyph's grid.
    const int left = glyph.left - 2 * char_width - 3;
    for (std::size_t r = 0; r < mark_rows.size(); ++r) {
      draw_bits(picture, left + 4, glyph.top + mark_below + static_cast<int>(r), mark_rows[r],
                sheet_mark);
    }
  }
  return picture;
}

std::variant<std::vector<SheetChange>, std::string> read_sheet(const FontSheet& sheet,
                                                               const RgbPicture& picture) {
  if (picture.width != sheet.width || picture.height != sheet.height) {
    return "the sheet is " + std::to_string(picture.width) + " x " +
           std::to_string(picture.height) + " pixels, and a sheet of these fonts is " +
           std::to_string(sheet.width) + " x " + std::to_string(sheet.height);
  }
  std::vector<SheetChange> changes;
  for (std::size_t i = 0; i < sheet.glyphs.size(); ++i) {
    const SheetGlyph& glyph = sheet.glyphs[i];
    // One bad frame refuses the whole picture, and changes already gathered from earlier glyphs
    // are dropped.
    if (const auto fault = frame_fault(glyph, picture)) {
      return "the grid of " + sheet_glyph_name(glyph) + " is not where a sheet of these fonts " +
             "has it (pixel " + std::to_string(fault->first) + ", " +
             std::to_string(fault->second) + ")";
    }
    std::vector<std::uint8_t> rows(glyph.rows.size(), 0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (std::size_t c = 0; c < glyph.columns; ++c) {
        // The middle of the 3-pixel square: column 2 covers left + 9 to left + 11 and is sampled
        // at left + 10. Paint that misses the centre has no effect.
        const int x = glyph.left + 1 + static_cast<int>(c) * pitch + sheet_scale / 2;
        const int y = glyph.top + 1 + static_cast<int>(r) * pitch + sheet_scale / 2;
        if (lit(picture.pixel(x, y))) rows[r] = static_cast<std::uint8_t>(rows[r] | (0x80 >> c));
      }
    }
    // The index refers to this sheet's glyph list, so the changes must be used with the same
    // layout. Bits beyond the glyph's columns stay 0 on both sides, so a 4-column digit compares
    // equal when untouched.
    if (rows != glyph.rows) changes.push_back({i, std::move(rows)});
  }
  return changes;
}

}  // namespace qv::fonts
