#pragma once

#include <cstdint>

#include "editors/fonts/font_layout.h"
#include "image/config_image.h"

namespace qv::fonts {

// The glyph that shows a code as two small hexadecimal digits from the small font table: the
// high digit in the upper left, the low digit in the lower right, sharing row 4.
Glyph make_hex_glyph(const ConfigImage& image, std::uint8_t code);

// Hexadecimal glyphs for every code, the system's screen font over 0x20 to 0x7E; no marks.
void build_working_table(const ConfigImage& image, WorkingFontTable& table, CharMarks& marks);
// The standard replacements over the table, their codes marked.
void apply_replacements(const ConfigImage& image, WorkingFontTable& table, CharMarks& marks);
// One auxiliary buffer over the table, its codes marked; the number of its records laid (all of
// them unless a restored file left it running past its area), 0 without it.
std::uint8_t apply_font_buffer(const ConfigImage& image, std::uint8_t number,
                               WorkingFontTable& table, CharMarks& marks);

}  // namespace qv::fonts
