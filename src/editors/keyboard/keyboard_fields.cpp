#include "editors/keyboard/keyboard_fields.h"

#include <string>
#include <string_view>

#include "editors/keyboard/key_table_fields.h"
#include "editors/keyboard/key_tables.h"
#include "editors/keyboard/keyboard_texts.h"
#include "editors/keyboard/user_key_fields.h"

namespace qv {

namespace {

constexpr std::size_t user_keys_line = 4;

// "Command Keys" from the menu's line "F0    Show Command Keys       F5    Change ...".
std::string menu_name(std::size_t line_index) {
  constexpr std::string_view show = "Show ";
  const std::string_view menu = keyboard::keyboard_menu;
  std::size_t line = 0;
  for (std::size_t i = 0; i < line_index; ++i) line = menu.find('\n', line) + 1;
  const std::size_t from = menu.find(show, line) + show.size();
  return std::string(menu.substr(from, menu.find("  ", from) - from));
}

}  // namespace

ConfigSection keyboard_fields() {
  ConfigSection section{"keyboard", {}};
  // The menu lists the tables in the order of key_tables.
  for (std::size_t t = 0; t < keyboard::key_tables.size(); ++t) {
    section.fields.push_back(keyboard::key_table_field(menu_name(t), keyboard::key_tables[t]));
  }
  // The list before the values: a value names its key by the list's slots.
  section.fields.push_back(keyboard::user_key_list_field(menu_name(user_keys_line)));
  section.fields.push_back(keyboard::user_key_values_field("User Key Default Values"));
  return section;
}

}  // namespace qv
