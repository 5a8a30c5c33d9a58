#include "editors/fonts/font_field_names.h"

#include <algorithm>
#include <string_view>

#include "editors/fonts/fixed_font_names.h"
#include "editors/fonts/font_texts.h"

namespace qv::fonts {

namespace {

// The words of a menu entry behind its key label and verb, up to the blanks that pad it:
// "Large Fonts" from "F4    Save Large Fonts        F10 ...".
std::string menu_entry(std::string_view menu, std::string_view key, std::string_view verb) {
  const std::size_t label = menu.find(std::string(key) + " ");
  const std::size_t at = menu.find_first_not_of(' ', label + key.size()) + verb.size();
  const std::size_t stop = std::min(menu.find("  ", at), menu.find('\r', at));
  return std::string(menu.substr(at, stop - at));
}

}  // namespace

std::string replacements_name() {
  return menu_entry(files_menu, "F0", "Save ");
}

std::string large_fonts_name() {
  return menu_entry(files_menu, "F4", "Save ");
}

std::string attribute_table_name() {
  return menu_entry(files_menu, "F5", "Save ");
}

// "Font Buffer" of "Enter Font Buffer Number".
std::string buffer_name() {
  constexpr std::string_view enter = "Enter ";
  const std::size_t from = buffer_prompt.find(enter) + enter.size();
  return std::string(buffer_prompt.substr(from, buffer_prompt.find(" Number") - from));
}

// "Small Font" of "Change Small Font Table".
std::string small_font_name() {
  const std::string entry = menu_entry(font_menu, "F9", "Change ");
  return entry.substr(0, entry.rfind(" Table"));
}

std::string special_font_name(std::size_t index) {
  const std::string_view line = special_font_line(index);
  return std::string(line.substr(0, line.find('\r')));
}

}  // namespace qv::fonts
