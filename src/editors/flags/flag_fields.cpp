/*
 * Turns the flag pages' own screen text into named on/off fields, so the names on the screen and
 * in the dump cannot drift apart. Names are first collected from all pages and counted, and only
 * then are fields made, because a repeated name must be marked at its first use too.
 */
#include "editors/flags/flag_fields.h"

#include <map>
#include <string>
#include <vector>

#include "editors/flags/flag_texts.h"
#include "image/flag_block.h"

namespace qv {

namespace {

// The names of a page's flag lines, in key order: what follows the state and its blanks.
std::vector<std::string> page_names(const flags::FlagPage& page) {
  // The name starts at column 11: 5 for the key label, 3 for the state, 3 blanks.
  constexpr std::size_t name_column = flags::state_column + 3 + 3;
  std::vector<std::string> names;
  std::size_t line = 0;
  for (std::size_t k = 0; k < page.count; ++k) {
    const std::size_t end = page.text.find("\r\n", line);
    // Also keeps the length below from wrapping under zero on a short line.
    if (end == std::string_view::npos || line + name_column > end) break;
    names.emplace_back(page.text.substr(line + name_column, end - line - name_column));
    line = end + 2;
  }
  return names;
}

}  // namespace

ConfigSection flag_fields() {
  std::vector<std::vector<std::string>> pages;
  std::map<std::string, int> uses;
  for (const flags::FlagPage& page : flags::flag_pages) {
    pages.push_back(page_names(page));
    for (const std::string& name : pages.back()) ++uses[name];
  }
  ConfigSection section{"flags", {}};
  // Runs on across pages, so page 2 F7 is flag 10 + 7 = 17.
  std::uint16_t index = 0;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (std::size_t k = 0; k < pages[p].size(); ++k, ++index) {
      std::string name = pages[p][k];
      if (uses[name] > 1) {
        // Gives, for example, "RESERVED (Page 2 F7)".
        name += " (Page " + std::to_string(p + 1) + " F" + std::to_string(k) + ")";
      }
      section.fields.push_back(on_off_field(std::move(name), flags::flag_offset(index)));
    }
  }
  // The block's last byte, which only its save file carries.
  section.owned_unshown.push_back(
      {flags::flag_offset(flags::shown_flags), flags::block_length - flags::shown_flags});
  return section;
}

}  // namespace qv
