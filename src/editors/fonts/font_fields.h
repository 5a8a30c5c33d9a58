#pragma once

#include "text/config_fields.h"

namespace qv {

// The screen fonts as text: the standard replacements, the sixteen auxiliary buffers and their
// order, the large fonts, the special fonts, the small hexadecimal digits and the attribute
// table. Glyphs are drawn one pixel row per line, '#' lit and '.' unlit, each row of a list
// behind its character's code, so that a changed glyph differs in the rows that changed.
ConfigSection font_fields();

}  // namespace qv
