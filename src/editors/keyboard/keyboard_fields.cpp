#include "editors/keyboard/keyboard_fields.h"

#include <string>
#include <string_view>

#include "editors/keyboard/key_table_fields.h"
#include "editors/keyboard/key_tables.h"
#include "editors/keyboard/keyboard_texts.h"
#include "editors/keyboard/user_key_fields.h"
#include "text/menu_words.h"

namespace qv {

namespace {

constexpr std::size_t user_keys_line = 4;

// "Command Keys" from the menu's line "F0    Show Command Keys       F5    Change ...": the
// words of its left column.
std::string menu_name(std::size_t line) {
  std::string words = menu_words(keyboard::keyboard_menu, line, "Show ");
  return words.substr(0, words.find("  "));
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
