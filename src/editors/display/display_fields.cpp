#include "editors/display/display_fields.h"

#include <optional>
#include <string>
#include <variant>

#include "editors/display/display_layout.h"
#include "editors/display/display_texts.h"
#include "editors/display/display_values.h"
#include "text/byte_field.h"
#include "text/number_text.h"

namespace qv {

namespace {

using namespace display;

// "Main Screen" from "Main Screen\r\n\r\n$".
std::string layout_name(int layout) {
  const std::string_view heading = layout_names[static_cast<std::size_t>(layout)];
  return std::string(heading.substr(0, heading.find('\r')));
}

// "First Line Number" from the page's "F0   XXX   Change First Line Number" line.
std::string value_name(std::size_t k) {
  // Skips k line ends and takes the words after "Change ", so k = 1 gives "Number of Display
  // Lines". Page lines and value_entries must therefore keep the same order.
  constexpr std::string_view change = "Change ";
  std::size_t line = 0;
  for (std::size_t i = 0; i < k; ++i) line = page_template.find('\n', line) + 1;
  const std::size_t from = page_template.find(change, line) + change.size();
  return std::string(page_template.substr(from, page_template.find('\r', from) - from));
}

// What a number given for the entry stores: digits, and Off (0) where a line may be turned off;
// nothing where the page refuses it.
std::optional<std::uint8_t> stored_of_text(const ValueEntry& entry, std::string_view text) {
  NumberResult number;
  if (text == "Off") {
    number = {entry.kind == ValueKind::single_line, 0, 0};
  } else {
    const auto value = read_decimal(text, 0xFFFF);
    number = {value.has_value(), static_cast<std::uint16_t>(value.value_or(0)), 0};
  }
  return stored_value(entry, number);
}

// The page's words for a stored byte, where typing them stores that byte again. The page shows
// "Off" for every byte outside lines 1 to 25, and a code that is no multiple of 9 as the line it
// divides to; those are left to the byte.
std::optional<std::string> page_words(const ValueEntry& entry, std::uint8_t stored) {
  const std::uint8_t shown = shown_value(entry, stored);
  std::string text = shown < lowest_line || shown > highest_line ? "Off" : std::to_string(shown);
  if (stored_of_text(entry, text) != stored) return std::nullopt;
  return text;
}

ConfigField value_field(int layout, std::size_t k) {
  const ValueEntry entry = value_entries[k];
  ByteWords words;
  words.say = [entry](std::uint8_t stored) { return page_words(entry, stored); };
  words.read = [entry](std::string_view text, std::uint8_t,
                       ValueRules) -> std::variant<std::uint8_t, std::string> {
    if (const auto stored = stored_of_text(entry, text)) return *stored;
    return std::string(entry.kind == ValueKind::single_line ? "a line 1 to 25, or Off (0)"
                                                            : "a number 1 to 25");
  };
  ConfigField field =
      byte_field(layout_name(layout) + " " + value_name(k),
                 static_cast<std::uint16_t>(record_offset(layout) + entry.at), words);
  field.json.form = JsonForm::number;
  return field;
}

}  // namespace

// The fields come out layout by layout, with the eight values in page order within each.
ConfigSection display_fields() {
  ConfigSection section{"display", {}};
  for (int layout = 0; layout < layout_count; ++layout) {
    for (std::size_t k = 0; k < value_entries.size(); ++k) {
      section.fields.push_back(value_field(layout, k));
    }
  }
  return section;
}

}  // namespace qv
