#pragma once

#include <cstddef>
#include <string>

// The names of the fonts' fields, read from the font editor's own menus and prompts.
namespace qv::fonts {

std::string replacements_name();     // "Font Replacements"
std::string large_fonts_name();      // "Large Fonts"
std::string attribute_table_name();  // "Font Attribute Table"
std::string buffer_name();           // "Font Buffer"
std::string small_font_name();       // "Small Font"
std::string special_font_name(std::size_t index);

}  // namespace qv::fonts
