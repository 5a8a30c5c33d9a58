#pragma once

#include <cstdint>

#include "platform/terminal/ram_font.h"

namespace qv {

// Where a terminal cannot show pixels, an 8 x 9 glyph of the display memory stands in one text
// cell as a character. A person recognises a letter best as that letter: so the glyph's closest
// printable character of the system's own font is used when the glyph is near one (an edited
// letter, the marker caret drawn under replaced characters). Other shapes (the two-digit hex
// glyphs, pictures) become a braille pattern, a 2 x 4 thumbnail, on a UTF-8 terminal and "#" on
// others; a glyph without lit pixels is a blank.

struct FontMatch {
  std::uint8_t code = ' ';  // 0x21 to 0x7E
  int distance = 0;         // pixels that differ, after the best shift
  int dx = 0;               // the shift that gave it, in pixels (right, down positive)
  int dy = 0;
};

// The font character closest to the glyph, allowing it to sit up to a column and two rows away
// from where the font has it (each pixel of shift counts as one differing pixel).
FontMatch closest_font_character(const Glyph& glyph);

// Whether a match is near enough to stand for the glyph: at least three quarters of the lit
// pixels of both agree.
bool recognisable(const Glyph& glyph, const FontMatch& match);

// The 2 x 4 braille pattern (U+2800 to U+28FF) of the glyph: each dot covers 4 columns and 2 rows
// (the last dot row 3 rows) and is raised when at least 2 of its pixels are lit, or any when that
// would leave a glyph with lit pixels blank.
char32_t braille_thumbnail(const Glyph& glyph);

// The character for the glyph; ASCII only unless utf8.
char32_t glyph_text(const Glyph& glyph, bool utf8);

}  // namespace qv
