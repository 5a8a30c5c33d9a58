#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "editors/fonts/font_sheet.h"
#include "editors/fonts/psf_font.h"
#include "image/config_image.h"

// A console font's printable characters as glyphs of the word processor's own fonts.
namespace qv::fonts {

// Where they go: the standard replacements, an auxiliary buffer (1 to 16), the large fonts.
struct ImportTarget {
  SheetFont font = SheetFont::standard;
  std::uint8_t buffer = 0;
};

// "standard", "buffer:N" or "large"; nothing for anything else.
std::optional<ImportTarget> import_target(std::string_view text);

// The values of the font fields that the font's glyphs change, as for a sheet; only glyphs that
// differ from what the table shows now. Fonts 8 pixels wide only; 8 or 9 rows go into the 8 x 9
// glyphs (8 rows at the top, the last row left dark, as the program's own font leaves its lowest
// descender row), 14 to 18 rows into the 18 rows of a large glyph, centred (a row more below when
// the difference is odd). Anything else is refused with the reason.
std::variant<std::vector<FieldValue>, std::string> imported_field_values(const ConfigImage& image,
                                                                         const PsfFont& font,
                                                                         ImportTarget target);

}  // namespace qv::fonts
