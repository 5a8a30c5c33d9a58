#pragma once

#include <cstddef>

#include "text/config_fields.h"

// The font tables of EDAT's fixed part as fields: each special font a glyph of nine rows, each
// small hexadecimal digit five rows of four pixels, and the attribute table a grid of font
// numbers as the attribute editor shows it.
namespace qv::fonts {

ConfigField special_font_field(std::size_t index);
ConfigField small_font_field(std::size_t digit);
ConfigField attribute_field();

}  // namespace qv::fonts
