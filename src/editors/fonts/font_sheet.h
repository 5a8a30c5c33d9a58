#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "image/config_image.h"
#include "platform/terminal/png_picture.h"

// Every screen font of an executable as one picture to look at and to draw on: each glyph's
// pixels as squares of `sheet_scale` pixels inside a grid, its code beside it, the groups under
// labels in the program's own screen font. The layout follows from the executable alone, so a
// sheet read back is checked against the layout the executable gives now.
namespace qv::fonts {

inline constexpr int sheet_scale = 3;
inline constexpr Rgb sheet_background{0, 0, 0};
inline constexpr Rgb sheet_grid{0x50, 0x50, 0x50};
inline constexpr Rgb sheet_lit{0xFF, 0xFF, 0xFF};
inline constexpr Rgb sheet_label{0xC8, 0xC8, 0xC8};
inline constexpr Rgb sheet_mark{0xFF, 0xC0, 0x00};

// The fonts, each turned back into the field of the same name.
enum class SheetFont { standard, buffer, large, special, small };

struct SheetGlyph {
  SheetFont font = SheetFont::standard;
  std::uint8_t buffer = 0;  // of an auxiliary buffer's glyph
  std::uint8_t code = 0;    // the character code, the special font's index, or the digit
  std::size_t columns = 8;
  // One byte a pixel row, bit 7 the leftmost pixel, as the sheet shows it.
  std::vector<std::uint8_t> rows;
  // Where the rows are kept in the tail image; nothing for a standard glyph without replacement.
  std::optional<std::size_t> kept_at;
  // The stored rows hold the pixels this far to the right (the small font's digits use bits 3
  // to 0).
  int stored_shift = 0;
  bool marked = false;
  int left = 0;  // the top-left corner of its grid
  int top = 0;

  int width() const { return static_cast<int>(columns) * (sheet_scale + 1) + 1; }
  int height() const { return static_cast<int>(rows.size()) * (sheet_scale + 1) + 1; }
};

struct SheetLabel {
  int left = 0;
  int top = 0;
  std::string text;
};

struct FontSheet {
  int width = 0;
  int height = 0;
  std::vector<SheetGlyph> glyphs;
  std::vector<SheetLabel> labels;
};

FontSheet lay_out_sheet(const ConfigImage& image);
RgbPicture draw_sheet(const FontSheet& sheet);

// What a glyph is called in a message: "code 41 of the standard font table", "Large Fonts code
// 41", "End Of File Font", "Small Font A".
std::string sheet_glyph_name(const SheetGlyph& glyph);

struct SheetChange {
  std::size_t glyph = 0;  // in the layout
  std::vector<std::uint8_t> rows;
};

// The glyphs whose pixels differ from the layout's, read by the centre of each square (lit when
// its brightness is at least half); or, when the picture does not have the layout (its size, or
// a glyph's grid frame not where the layout puts it), the place where it differs.
std::variant<std::vector<SheetChange>, std::string> read_sheet(const FontSheet& sheet,
                                                               const RgbPicture& picture);

// The changed glyphs as the values of the font fields they belong to, in the text form each
// field shows: pairs of a field's name and its value. A change that no field can hold (a glyph
// for code 0) gives its message instead.
struct FieldValue {
  std::string name;
  std::string value;
};
// A glyph for a code that its list does not hold yet: it goes at the list's end.
struct NewRecord {
  SheetFont font = SheetFont::standard;  // standard, buffer or large
  std::uint8_t buffer = 0;
  std::uint8_t code = 0;
  std::vector<std::uint8_t> rows;
};
std::variant<std::vector<FieldValue>, std::string> sheet_field_values(
    const ConfigImage& image, const FontSheet& sheet, const std::vector<SheetChange>& changes,
    std::vector<NewRecord> new_records = {});

}  // namespace qv::fonts
