/*
 * Builds the colours section: a field for each entry of the main set and a switch, then the same
 * for the second screen. The entry names are cut out of the page template, so their order there
 * decides which byte each field edits. A pair field turns its byte into words such as "White on
 * Blue" and parses them back, returning either the new byte or a text saying what was expected.
 */
#include "editors/colours/colour_fields.h"

#include <cctype>
#include <string>
#include <variant>
#include <vector>

#include "editors/colours/colour_pair.h"
#include "editors/colours/colour_texts.h"
#include "text/blanks.h"
#include "text/byte_field.h"
#include "text/name_matching.h"

namespace qv {

namespace {

using namespace colours;

// The table pads names to 7 characters, so "Red" comes with four blanks that must go before it is
// shown or compared.
std::string trimmed_name(std::uint8_t code) {
  return std::string(trim_trailing_blanks(name(code)));
}

// Tries codes 0 to 7 in turn; an unknown name gives nothing, which the caller turns into a
// refusal.
std::optional<std::uint8_t> colour_code(std::string_view text) {
  for (std::uint8_t code = 0; code <= white; ++code) {
    if (same_letters(text, trimmed_name(code))) return code;
  }
  return std::nullopt;
}

// The entry names as the page shows them, after the two colour columns.
std::vector<std::string> entry_names() {
  // 13 + 7 + 2 = 22, the column where "Display Color" starts in its row.
  constexpr std::size_t name_column = background_column + name_width + 2;
  std::vector<std::string> names;
  std::size_t line = 0;
  for (std::size_t skip = 0; skip < heading_lines; ++skip)
    line = page_template.find('\n', line) + 1;
  for (int k = 0; k < entry_count; ++k) {
    const std::size_t end = page_template.find("\r\n", line);
    // A missing or too short row ends the list early, so callers go by the list's size and not by
    // entry_count.
    if (end == std::string_view::npos || line + name_column > end) break;
    names.emplace_back(page_template.substr(line + name_column, end - line - name_column));
    line = end + 2;
  }
  return names;
}

// The pair in the page's words; bits 3 and 7, which no page stores, leave it to its byte.
ConfigField pair_field(std::string field_name, std::uint16_t offset, int entry) {
  ByteWords words;
  words.say = [](std::uint8_t pair) -> std::optional<std::string> {
    if ((pair & 0x88) != 0) return std::nullopt;
    return trimmed_name(foreground(pair)) + " on " + trimmed_name(background(pair));
  };
  // A backup's pair goes back whatever the entry rules say of it, as a restore of the colours
  // puts it.
  words.read = [entry](std::string_view text, std::uint8_t,
                       ValueRules rules) -> std::variant<std::uint8_t, std::string> {
    // Lowering keeps the length, so a position found in the copy also fits the original text.
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t on = lower.find(" on ");
    const auto fore = on == std::string_view::npos ? std::nullopt : colour_code(text.substr(0, on));
    const auto back =
        on == std::string_view::npos ? std::nullopt : colour_code(text.substr(on + 4));
    if (!fore || !back) {
      return std::string(
          "a foreground and a background colour, as in \"White on Blue\" (Black, Blue, Red, "
          "Magenta, Green, Cyan, Yellow, White)");
    }
    // White on Blue gives 1 * 16 + 7 = 0x17.
    const std::uint8_t pair = make_pair(*fore, *back);
    // For entry 0, Cyan (5) on Blue (1) passes as 1 & ~5 is 0, while Cyan on Red (2) leaves bit 1
    // and is refused.
    if (rules == ValueRules::edit && !pair_acceptable(entry, pair)) {
      return std::string(
          entry < restricted_entries
              ? "a pair this entry takes: a foreground other than Black, and a background "
                "other than it and made of its own colours (Black for Blue, Red and Green)"
              : "a pair this entry takes: a background other than the foreground");
    }
    return pair;
  };
  return byte_field(std::move(field_name), offset, words);
}

}  // namespace

ConfigSection colour_fields() {
  ConfigSection section{"colours", {}};
  const std::vector<std::string> entries = entry_names();
  for (int k = 0; k < static_cast<int>(entries.size()); ++k) {
    // The index k is both the byte's distance from the start of the set and the entry number the
    // pair rules go by: entry 3 lies at 0x7C + 3 = 0x7F and is the first unrestricted one.
    section.fields.push_back(pair_field(entries[static_cast<std::size_t>(k)],
                                        static_cast<std::uint16_t>(main_colors_offset + k), k));
  }
  section.fields.push_back(on_off_field("Use Display Color On Entry", use_entry_colors_offset));
  for (int k = 0; k < static_cast<int>(entries.size()); ++k) {
    // The prefix keeps these names apart from the main set's, while k selects the same rules.
    section.fields.push_back(pair_field("Second Screen " + entries[static_cast<std::size_t>(k)],
                                        static_cast<std::uint16_t>(second_screen_colors_offset + k),
                                        k));
  }
  section.fields.push_back(on_off_field("Same Colors On Split Screen", split_same_colors_offset));
  return section;
}

}  // namespace qv
